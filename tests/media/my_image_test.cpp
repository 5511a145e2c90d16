#include "media/my_image.h"

#include <gtest/gtest.h>

#include "driver/test_driver.h"
#include "forms/form.h"
#include "media/picture_fixtures.h"
#include "media/resdat_writer.h"
#include "platform/temp_folder.h"
#include "support/golden.h"

namespace kalmira {
namespace {

using testpics::AsString;

class MyImage : public ::testing::Test {
 protected:
  MyImage() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
    ResDatWriter w;
    w.Add("fot\\pies.jpg", 255, AsString(testpics::QuadrantJpeg(4, 4)));
    w.Add("fot\\zielony.jpg", 255, AsString(testpics::QuadrantJpeg(4, 4)));
    w.Add("fot\\duzy.jpg", 255, AsString(testpics::QuadrantJpeg(1600, 1200)));
    w.Add("fot\\kwadrat.jpg", 255, AsString(testpics::QuadrantJpeg(800, 800)));
    auto broken = testpics::QuadrantJpeg(64, 64);
    broken.resize(broken.size() / 2);
    w.Add("fot\\broken.jpg", 255, AsString(broken));
    std::string error;
    EXPECT_TRUE(w.WriteFile(ModulePath(tmp / "q.dat"), error)) << error;
    data = std::make_unique<RESDATFILE>();
    data->Open(ModulePath(tmp / "q.dat"));
    form = new TForm(&d.App());
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 1024, 700);
    parent = new TPanel(form);
    parent->SetParent(form);
    parent->SetBevelOuter(bvNone);
    parent->SetBounds(0, 0, 1024, 700);
    image = new TMyImage(parent);
  }
  ~MyImage() override { delete form; }

  TestDriver d;
  kalmira::testing::TempFolder tmp;
  std::unique_ptr<RESDATFILE> data;
  TForm* form;
  TPanel* parent;
  TMyImage* image;
};

TEST_F(MyImage, SizesItselfFromTheParentWithThePictureInsetByTheFrame) {
  struct Case {
    int w, h, frame, side, top, left;
  } cases[] = {
      {1024, 700, 8, 341, 87, 341},
      {1024, 768, 8, 341, 96, 341},
      {100, 80, 0, 33, 10, 33},  // narrower than 128: no frame, the picture fills it
      {1280, 1024, 10, 426, 128, 427},
  };
  for (const Case& c : cases) {
    parent->SetBounds(0, 0, c.w, c.h);
    image->resize();
    EXPECT_EQ(image->FrameWidth(), c.frame) << c.w;
    EXPECT_EQ(image->BoundsRect(), Rect::XYWH(c.left, c.top, c.side, c.side)) << c.w;
    EXPECT_EQ(image->Frame().BoundsRect(), Rect::XYWH(0, 0, c.side, c.side)) << c.w;
    EXPECT_EQ(image->Picture().BoundsRect(), Rect::XYWH(c.frame, c.frame, c.side - 2 * c.frame, c.side - 2 * c.frame))
        << c.w;
  }
}

TEST_F(MyImage, AccessorsKeepThePictureInset) {
  image->setWidth(200);  // square
  EXPECT_EQ(image->getWidth(), 200);
  EXPECT_EQ(image->getHeight(), 200);
  image->setHeight(150);  // height alone
  EXPECT_EQ(image->getWidth(), 200);
  EXPECT_EQ(image->Picture().BoundsRect(), Rect::XYWH(8, 8, 184, 134));
  image->setLeft(5);
  image->setTop(6);
  EXPECT_EQ(image->BoundsRect(), Rect::XYWH(5, 6, 200, 150));
  EXPECT_EQ(image->Picture().BoundsRect(), Rect::XYWH(8, 8, 184, 134));

  image->setWidthProportion(0.5f);
  image->setTopProportion(0.25f);
  EXPECT_EQ(image->getWidth(), 200);  // only at the next resize
  image->resize();
  EXPECT_EQ(image->BoundsRect(), Rect::XYWH(256, 175, 512, 512));
  image->setPosition();
  EXPECT_EQ(image->BoundsRect(), Rect::XYWH(256, 175, 512, 512));
  image->init();  // shares back to their defaults
  EXPECT_EQ(image->BoundsRect(), Rect::XYWH(341, 87, 341, 341));
}

TEST_F(MyImage, ColourNames) {
  struct Case {
    AnsiString name;
    bool colour;
    TColor value;
  } cases[] = {
      {"fot\\zielony.jpg", true, 0x0DBF58},     {"a\\b\\czarny.jpg.jpg", true, 0x000000},
      {"czarny", true, 0x000000},                {"v:\\czerwony.jpg", true, 0x0000E6},
      {"biały.jpg"_cp, true, 0xFFFFFF},          {"fot\\żółty.jpg"_cp, true, 0x00FFFF},
      {"szary", true, 0xC0C0C0},                 {"popielaty.jpg", true, 0xD2D2D2},
      {"brązowy"_cp, true, 0x005295},            {"x\\pomarańczowy.jpg"_cp, true, 0x1A98FF},
      {"fot\\Zielony.jpg", false, 0},            {"fot\\zielony.JPG", false, 0},
      {"zielony.jpeg", false, 0},                {"ciemnozielony.jpg", false, 0},
      {"fot\\pies.jpg", false, 0},               {"zielony\\pies.jpg", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    image->Free();
    const TColor own = image->FillColor();
    EXPECT_EQ(image->changeColor(c.name), c.colour) << c.name;
    EXPECT_EQ(image->FillColor(), c.colour ? c.value : own) << c.name;
  }
}

TEST_F(MyImage, LoadingFromTheDataFile) {
  EXPECT_TRUE(image->LoadJpgFromResDat("FOT\\Pies.JPG", *data));
  EXPECT_TRUE(image->Picture().Visible());
  EXPECT_EQ(image->Picture().Picture().Width(), 4);

  // A colour name wins over an entry of that name.
  EXPECT_FALSE(image->LoadJpgFromResDat("fot\\zielony.jpg", *data));
  EXPECT_FALSE(image->Picture().Visible());
  EXPECT_EQ(image->FillColor(), 0x0DBF58u);
  // Not a colour name (case counts there), but found in the data file (case does not).
  EXPECT_TRUE(image->LoadJpgFromResDat("fot\\Zielony.jpg", *data));
  EXPECT_EQ(image->FillColor(), 0x0DBF58u) << "a picture does not reset the swatch colour";
  image->Free();
  EXPECT_EQ(image->FillColor(), image->Color());
  EXPECT_FALSE(image->Picture().Visible());

  for (const char* name : {"fot\\kot.jpg", "fot\\broken.jpg", "fot/pies.jpg"}) {
    ASSERT_TRUE(image->LoadJpgFromResDat("fot\\pies.jpg", *data));
    EXPECT_FALSE(image->LoadJpgFromResDat(name, *data)) << name;
    EXPECT_FALSE(image->Picture().Visible()) << name;
  }
  RESDATFILE failed;
  failed.Open(ModulePath(tmp / "missing.dat"));
  EXPECT_FALSE(image->LoadJpgFromResDat("fot\\pies.jpg", failed));
}

TEST_F(MyImage, ALargePictureIsShownShrunkToFitItsArea) {
  // 1600 x 1200 into a 325 x 325 picture: decoded at 1/4 (400 x 300, 1/8 would leave 200),
  // then shrunk to 325 x 243 from the top-left.
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  const render::Bitmap& shown = image->Picture().Picture().Bitmap();
  EXPECT_EQ(shown.Width(), 325);
  EXPECT_EQ(shown.Height(), 243);
  EXPECT_EQ(image->Picture().DestRect(), Rect::XYWH(0, 0, 325, 243));
  // The quadrants are still where they were.
  auto near = [](std::uint32_t px, int r, int g, int b) {
    return std::abs(int(px & 0xFF) - r) < 20 && std::abs(int((px >> 8) & 0xFF) - g) < 20 &&
           std::abs(int((px >> 16) & 0xFF) - b) < 20;
  };
  EXPECT_TRUE(near(shown.At(20, 20), 220, 0, 0));
  EXPECT_TRUE(near(shown.At(300, 20), 0, 200, 0));
  EXPECT_TRUE(near(shown.At(20, 220), 0, 0, 210));
  EXPECT_TRUE(near(shown.At(300, 220), 255, 255, 255));
}

TEST_F(MyImage, APictureAreaThatGrowsShowsThePictureLarger) {
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  ASSERT_EQ(image->Picture().Picture().Width(), 325);
  // 2048 x 1400: frame 16, control 682, picture area 650; 1600 x 1200 fits as 650 x 487.
  parent->SetBounds(0, 0, 2048, 1400);
  image->resize();
  EXPECT_EQ(image->Picture().Picture().Width(), 650);
  EXPECT_EQ(image->Picture().Picture().Height(), 487);
  EXPECT_EQ(image->Picture().DestRect(), Rect::XYWH(0, 0, 650, 487));
  EXPECT_TRUE(image->Picture().Visible());
  // A small picture is already at its own size; a swatch has no picture to grow.
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\pies.jpg", *data));
  parent->SetBounds(0, 0, 2048, 1400);
  image->resize();
  EXPECT_EQ(image->Picture().Picture().Width(), 4);
  image->Free();
  EXPECT_FALSE(image->LoadJpgFromResDat("fot\\zielony.jpg", *data));
  parent->SetBounds(0, 0, 1024, 700);
  image->resize();
  EXPECT_FALSE(image->Picture().Visible());
}

TEST_F(MyImage, AnAreaThatGrowsAndShrinksShowsThePictureAsIfLoadedAtTheFinalSize) {
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  TPanel* other = new TPanel(form);
  other->SetParent(form);
  other->SetBevelOuter(bvNone);
  // 804 wide: picture area 256, where 1600 x 1200 fits as 256 x 192; shrunk from the
  // 650 x 487 of the larger area it would come out a row short.
  for (int width : {1024, 804, 700}) {
    SCOPED_TRACE(width);
    parent->SetBounds(0, 0, 2048, 1400);
    image->resize();
    parent->SetBounds(0, 0, width, 600);
    image->resize();
    other->SetBounds(0, 0, width, 600);
    TMyImage fresh(other);
    ASSERT_TRUE(fresh.LoadJpgFromResDat("fot\\duzy.jpg", *data));
    EXPECT_EQ(image->Picture().DestRect(), fresh.Picture().DestRect());
    EXPECT_TRUE(image->Picture().Picture().Bitmap().Pixels() == fresh.Picture().Picture().Bitmap().Pixels());
  }
}

TEST_F(MyImage, TheFrameFillsOnlyWhatNoPictureCovers) {
  form->Show();
  auto fillAt = [&](int x, int y) { return form->RenderFull().At(image->Left() + x, image->Top() + y); };
  const int fw = image->FrameWidth();
  const std::uint32_t own = render::Bitmap(1, 1, ColorToRGB(image->Color()) | 0xFF000000u).At(0, 0);
  // A square picture covers its area: the fill under it is left out, the outline stays.
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\kwadrat.jpg", *data));
  EXPECT_EQ(image->Frame().Brush().Style(), bsClear);
  EXPECT_EQ(fillAt(0, 0) & 0xFFFFFFu, ColorToRGB(TMyImage::kFrameColor) & 0xFFFFFFu);
  EXPECT_EQ(fillAt(fw + 2, fw + 2), image->Picture().Picture().Bitmap().At(2, 2));
  // A wider one leaves a strip below it, which the frame fills.
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  EXPECT_EQ(image->Frame().Brush().Style(), bsSolid);
  EXPECT_EQ(fillAt(fw + 2, image->Height() - fw - 2), own);
  // No picture, or a colour: all filled.
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\kwadrat.jpg", *data));
  image->Free();
  EXPECT_EQ(image->Frame().Brush().Style(), bsSolid);
  EXPECT_EQ(fillAt(fw + 2, fw + 2), own);
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\kwadrat.jpg", *data));
  EXPECT_FALSE(image->LoadJpgFromResDat("fot\\zielony.jpg", *data));
  EXPECT_EQ(fillAt(fw + 2, fw + 2) & 0xFFFFFFu, 0x0DBF58u & 0xFFFFFFu);
}

TEST_F(MyImage, LoadingFromDisk) {
  const AnsiString jpg = ModulePath(tmp.Write("p/dom.jpg", AsString(testpics::QuadrantJpeg(8, 6))));
  const AnsiString bmp = ModulePath(tmp.Write("p/dom.bmp", AsString(testpics::SolidBmp(5, 5, {9, 9, 9}))));
  const AnsiString bad = ModulePath(tmp.Write("p/bad.jpg", "\xFF\xD8\xFF broken"));
  EXPECT_TRUE(image->LoadFromFile(jpg));
  EXPECT_EQ(image->Picture().Picture().Width(), 8);
  EXPECT_TRUE(image->Picture().Visible());
  EXPECT_TRUE(image->LoadFromFile(bmp));
  EXPECT_EQ(image->Picture().Picture().Width(), 5);
  EXPECT_FALSE(image->LoadFromFile(bad));
  EXPECT_FALSE(image->Picture().Visible());
  EXPECT_FALSE(image->LoadFromFile(ModulePath(tmp / "p\\none.jpg")));
  // A colour name counts before the disk is asked.
  EXPECT_FALSE(image->LoadFromFile(ModulePath(tmp / "p\\czarny.jpg")));
  EXPECT_EQ(image->FillColor(), 0u);
}

TEST_F(MyImage, ClickingThePictureMarksIt) {
  form->Show();
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\pies.jpg", *data));
  EXPECT_FALSE(image->Clicked());
  ASSERT_TRUE(d.Click(&image->Picture()));
  EXPECT_TRUE(image->Clicked());
  image->init();
  EXPECT_FALSE(image->Clicked());
}

TEST_F(MyImage, NeedsAWindowedOwner) {
  EXPECT_THROW(TMyImage{&d.App()}, std::invalid_argument);
  EXPECT_THROW(TMyImage{nullptr}, std::invalid_argument);
}

// The window's picture controls share one cache: a picture comes back from it for the
// area it was decoded for, pixel for pixel what a fresh decode shows.
TEST_F(MyImage, ACachedPictureIsDecodedOncePerAreaAndLevel) {
  auto cache = std::make_shared<CPictureCache>();
  image->SetPictureCache(cache);
  auto* second = new TMyImage(parent);
  second->SetPictureCache(cache);
  auto* other = new TPanel(form);
  other->SetParent(form);
  other->SetBevelOuter(bvNone);
  auto freshPixels = [&](int width, int height) {
    other->SetBounds(0, 0, width, height);
    TMyImage fresh(other);
    EXPECT_TRUE(fresh.LoadJpgFromResDat("fot\\duzy.jpg", *data));
    return fresh.Picture().Picture().Bitmap().Pixels();
  };
  auto shows = [&](TMyImage* control, int width, int height) {
    EXPECT_TRUE(control->Picture().Visible());
    EXPECT_TRUE(control->Picture().Picture().Bitmap().Pixels() == freshPixels(width, height));
  };
  cache->BeginLevel(0);
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\kwadrat.jpg", *data));
  image->Free();
  EXPECT_EQ(cache->Count(), 2);
  ASSERT_TRUE(image->LoadJpgFromResDat("FOT\\Duzy.jpg", *data));
  EXPECT_EQ(image->Decodes(), 2);
  shows(image, 1024, 700);
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\pies.jpg", *data));
  ASSERT_TRUE(second->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  EXPECT_EQ(second->Decodes(), 0) << "the other control shows what the first one decoded";
  second->Free();

  // Another size decodes again; going back to a size already shown needs no decoding.
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  parent->SetBounds(0, 0, 2048, 1400);
  image->resize();
  EXPECT_EQ(image->Decodes(), 4);
  shows(image, 2048, 1400);
  parent->SetBounds(0, 0, 1024, 700);
  image->resize();
  EXPECT_EQ(image->Decodes(), 4);
  shows(image, 1024, 700);

  // The same entry of another opened file is another picture.
  RESDATFILE again;
  again.Open(data->path);
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", again));
  EXPECT_EQ(image->Decodes(), 5);
  image->Free();

  // Staying on a level keeps the pictures; the next one drops them.
  cache->BeginLevel(0);
  EXPECT_GT(cache->Count(), 0);
  cache->BeginLevel(1);
  EXPECT_EQ(cache->Count(), 0);
  EXPECT_EQ(cache->Bytes(), 0u);
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  EXPECT_EQ(image->Decodes(), 6);
  // A swatch or a missing entry takes nothing from the cache and shows no picture.
  image->Free();
  EXPECT_FALSE(image->LoadJpgFromResDat("fot\\zielony.jpg", *data));
  EXPECT_FALSE(image->LoadJpgFromResDat("fot\\kot.jpg", *data));
  EXPECT_FALSE(image->Picture().Visible());
  EXPECT_EQ(cache->Count(), 1);
}

// Large pictures at a large size: what the cache keeps never passes its budget, the
// picture put back longest ago goes first, and one larger than the whole budget is shown
// but not kept.
TEST_F(MyImage, TheCacheStaysWithinItsBudgetWhateverThePictures) {
  ResDatWriter w;
  for (int i = 0; i < 8; ++i) w.Add("fot\\big" + std::to_string(i) + ".jpg", 255, AsString(testpics::QuadrantJpeg(2200, 2200)));
  std::string error;
  ASSERT_TRUE(w.WriteFile(ModulePath(tmp / "big.dat"), error)) << error;
  RESDATFILE big;
  big.Open(ModulePath(tmp / "big.dat"));
  auto cache = std::make_shared<CPictureCache>();
  image->SetPictureCache(cache);
  // Width 3072: frame 24, picture area 976 x 976, about 3.8 MB a picture.
  parent->SetBounds(0, 0, 3072, 2000);
  image->resize();
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(image->LoadJpgFromResDat("fot\\big" + std::to_string(i) + ".jpg", big));
    ASSERT_EQ(image->Picture().Picture().Width(), 976);
    image->Free();
    EXPECT_LE(cache->Bytes(), CPictureCache::kDefaultBudget);
  }
  EXPECT_EQ(image->Decodes(), 8);
  EXPECT_EQ(cache->Count(), 4);
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\big7.jpg", big));
  EXPECT_EQ(image->Decodes(), 8) << "the last one put back is kept";
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\big0.jpg", big));
  EXPECT_EQ(image->Decodes(), 9) << "the first one was dropped";
  image->Free();

  // Width 6600: picture area 2098 x 2098, which the 2200 x 2200 picture fills: 17.6 MB.
  parent->SetBounds(0, 0, 6600, 4000);
  image->resize();
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\big1.jpg", big));
  EXPECT_EQ(image->Picture().Picture().Width(), 2098);
  image->Free();
  EXPECT_LE(cache->Bytes(), CPictureCache::kDefaultBudget);
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\big1.jpg", big));
  EXPECT_TRUE(image->Picture().Visible());
}

// Golden pictures: a picture, a colour swatch and an empty control.
class MyImageLooks : public MyImage {
 protected:
  render::Bitmap Draw() {
    form->SetBounds(0, 0, 256, 216);
    parent->SetBounds(0, 0, 256, 216);
    parent->SetColor(clWhite);
    image->setWidthProportion(0.75f);
    image->setTopProportion(0.05f);
    image->resize();
    form->Show();
    return form->RenderFull();
  }
};

TEST_F(MyImageLooks, Picture) {
  ASSERT_TRUE(image->LoadJpgFromResDat("fot\\duzy.jpg", *data));
  kalmira::testing::ExpectMatchesGolden(Draw(), "my_image_picture", {.tolerance = 3, .maxDifferingPixels = 0});
}

TEST_F(MyImageLooks, ColourSwatch) {
  ASSERT_FALSE(image->LoadJpgFromResDat("fot\\pomarańczowy.jpg"_cp, *data));
  kalmira::testing::ExpectMatchesGolden(Draw(), "my_image_swatch");
}

TEST_F(MyImageLooks, Empty) {
  image->Free();
  kalmira::testing::ExpectMatchesGolden(Draw(), "my_image_empty");
}

}  // namespace
}  // namespace kalmira
