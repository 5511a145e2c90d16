// The page as the therapist sees it: embedded in a host's window and as a dialog.
#include <gtest/gtest.h>

#include "page_fixture.h"
#include "support/golden.h"

namespace kalmira::testing {
namespace {

TEST_F(PageTest, EmbeddedPageLooksAsReviewed) {
  d.App().SetShowHint(false);
  auto* host = new TForm(&d.App());
  host->SetBorderStyle(bsNone);
  host->SetBounds(0, 0, 608, 385);
  page->Panel_Kalmira->SetParent(host);
  host->Show();
  const render::Bitmap& frame = host->RenderFull();
  EXPECT_EQ(frame.Width(), 608);
  EXPECT_EQ(frame.Height(), 385);
  ExpectMatchesGolden(frame, "settings_page_embedded");
  page->Panel_Kalmira->SetParent(page);
  delete host;
}

TEST_F(PageTest, DialogFormLooksAsReviewed) {
  d.App().SetShowHint(false);
  page->Show();
  const render::Bitmap& frame = page->RenderFull();
  // 630 wide; the height is what the form sizes itself to: the page, the buttons under
  // it and the frame.
  EXPECT_EQ(frame.Width(), 630);
  ExpectMatchesGolden(frame, "settings_page_dialog");
  page->Hide();
}

}  // namespace
}  // namespace kalmira::testing
