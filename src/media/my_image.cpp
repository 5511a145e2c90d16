#include "media/my_image.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "media/picture_loader.h"
#include "platform/files.h"

namespace kalmira {
namespace {

TComponent* RequireWindowed(TComponent* owner) {
  if (!owner || !owner->AsWinControl()) throw std::invalid_argument("TMyImage needs a windowed owner");
  return owner;
}

struct ColourName {
  AnsiString name;
  TColor colour;
};

const ColourName* ColourTable(std::size_t& count) {
  static const ColourName table[] = {
      {"zielony"_cp, 0x0DBF58},      {"czarny"_cp, 0x000000}, {"czerwony"_cp, 0x0000E6},
      {"biały"_cp, 0xFFFFFF},        {"żółty"_cp, 0x00FFFF},  {"szary"_cp, 0xC0C0C0},
      {"popielaty"_cp, 0xD2D2D2},    {"brązowy"_cp, 0x005295}, {"pomarańczowy"_cp, 0x1A98FF},
  };
  count = std::size(table);
  return table;
}

// trunc(v x share), the product taken wide.
int Share(int v, float share) { return static_cast<int>(std::trunc(static_cast<long double>(v) * share)); }

}  // namespace

TMyImage::TMyImage(TComponent* owner)
    : TWinControl(RequireWindowed(owner)), picture(nullptr), frame(nullptr), topProportion(0.125f),
      widthProportion(std::bit_cast<float>(0x3EAAAAABu)) {
  frame = new TShape(this);
  picture = new TImage(this);
  picture->OnClick = [this](TObject* sender) { OnImageClick(sender); };
  SetParent(owner->AsWinControl());
  frame->SetParent(this);
  picture->SetParent(this);
  picture->BringToFront();
  init();
}

void TMyImage::init() {
  frame->SetShape(stRectangle);
  frame->Pen().SetColor(kFrameColor);
  frame->Brush().SetColor(Color());
  picture->SetProportional(true);
  topProportion = 0.125f;
  widthProportion = std::bit_cast<float>(0x3EAAAAABu);
  resize();
  picture->SetTag(0);
}

void TMyImage::resize() {
  TWinControl* p = Parent();
  if (!p) return;
  const int w = p->Width();
  frame->Pen().SetWidth(w / 128);
  setWidth(Share(w, widthProportion));
  setHeight(Width());
  setPosition();
}

void TMyImage::setPosition() {
  TWinControl* p = Parent();
  if (!p) return;
  setTop(Share(p->Height(), topProportion));
  setLeft((p->Width() - Width()) / 2);
}

void TMyImage::setTop(int v) { SetTop(v); }
void TMyImage::setLeft(int v) { SetLeft(v); }
// Width and height in one step: a picture shown follows the new area once, not also
// through the passing one of the new width and the old height.
void TMyImage::setWidth(int v) {
  SetBounds(Left(), Top(), v, v);
  setHeight(v);
}
void TMyImage::setHeight(int v) { SetHeight(v); }

void TMyImage::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  PlaceChildren();
}

void TMyImage::PlaceChildren() {
  if (!frame || !picture) return;  // still being built
  const int fw = frame->Pen().Width();
  frame->SetBounds(0, 0, Width(), Height());
  picture->SetBounds(fw, fw, std::max(0, Width() - 2 * fw), std::max(0, Height() - 2 * fw));
  FollowArea();
  UpdateFrameFill();
}

bool TMyImage::ShowJpeg() {
  const JpegDecodeOptions area = DecodeAreaFor(*picture);
  Keep(false);
  if (FromCache(area)) return true;
  JpegInfo info;
  ++decodes_;
  // Into the bitmap shown before this one: same size, same memory, nothing allocated.
  if (!DecodeJpegForArea(jpeg_.data(), jpeg_.size(), area, spare_, nullptr, &info)) {
    picture->Picture().Clear();
    ForgetJpeg();
    return false;
  }
  picture->Picture().Swap(spare_);
  jpegWidth_ = info.width;
  jpegHeight_ = info.height;
  decodedFor_ = area;
  return true;
}

void TMyImage::Keep(bool moveBytes) {
  if (!cache_ || jpegEntry_ < 0 || jpeg_.empty() || picture->Picture().Empty()) return;
  CPictureCache::Picture kept;
  kept.jpeg = moveBytes ? std::move(jpeg_) : jpeg_;
  picture->Picture().Swap(kept.bitmap);
  kept.jpegWidth = jpegWidth_;
  kept.jpegHeight = jpegHeight_;
  cache_->Put(KeyFor(decodedFor_), std::move(kept));
}

bool TMyImage::FromCache(const JpegDecodeOptions& area) {
  if (!cache_ || jpegEntry_ < 0) return false;
  std::optional<CPictureCache::Picture> kept = cache_->Take(KeyFor(area));
  if (!kept) return false;
  if (jpeg_.empty()) jpeg_ = std::move(kept->jpeg);
  picture->Picture().Swap(kept->bitmap);
  jpegWidth_ = kept->jpegWidth;
  jpegHeight_ = kept->jpegHeight;
  decodedFor_ = area;
  return true;
}

void TMyImage::ForgetJpeg() {
  jpeg_.clear();
  jpegEntry_ = -1;
}

// A picture decoded for one area is decoded again for a new one whenever it would be shown
// at another size: in a larger area it would stay small, and shrunk by the painter from
// the larger copy it would come out a pixel short of (and softer than) a fresh decode.
void TMyImage::FollowArea() {
  if (jpeg_.empty() || decodedFor_.areaWidth <= 0 || decodedFor_.areaHeight <= 0) return;
  const JpegDecodeOptions area = DecodeAreaFor(*picture);
  if (area.areaWidth <= 0 || area.areaHeight <= 0) return;
  const Rect fit = render::FitRect(jpegWidth_, jpegHeight_, Rect{0, 0, area.areaWidth, area.areaHeight},
                                   render::ImageFit::Proportional);
  if (fit.Width() == picture->Picture().Width() && fit.Height() == picture->Picture().Height()) return;
  if (!ShowJpeg()) picture->Hide();
}

bool TMyImage::changeColor(const AnsiString& name) {
  AnsiString rest = name;
  for (std::size_t at; (at = rest.find('\\')) != AnsiString::npos;) rest = rest.substr(at + 1);
  if (std::size_t at = rest.find(".jpg"); at != AnsiString::npos) rest = rest.substr(0, at);
  std::size_t count = 0;
  const ColourName* table = ColourTable(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (rest == table[i].name) {
      frame->Brush().SetColor(table[i].colour);
      return true;
    }
  }
  return false;
}

// Under a picture that covers its whole area the frame's fill would only be painted over:
// the frame then draws its outline alone.
void TMyImage::UpdateFrameFill() {
  const Rect area{0, 0, picture->Width(), picture->Height()};
  const bool covered = picture->Visible() && !picture->Picture().Empty() && picture->DestRect() == area;
  frame->Brush().SetStyle(covered ? bsClear : bsSolid);
}

bool TMyImage::LoadJpgFromResDat(const AnsiString& name, RESDATFILE& container) {
  const FrameFillUpdate update{this};
  picture->Hide();
  Keep(true);
  ForgetJpeg();
  if (changeColor(name)) return false;
  const int index = container.FindEntry(name);
  if (index < 0) return false;
  jpegFile_ = container.serial;
  jpegEntry_ = index;
  // As the container's JPEG load does, keeping the bytes.
  if (!FromCache(DecodeAreaFor(*picture)) && (container.ReadEntry(index, jpeg_) < 0 || !ShowJpeg())) {
    ForgetJpeg();
    picture->Picture().Clear();
    return false;
  }
  picture->BringToFront();
  picture->Show();
  return true;
}

bool TMyImage::LoadFromFile(const AnsiString& path) {
  const FrameFillUpdate update{this};
  picture->Hide();
  Keep(true);
  ForgetJpeg();
  if (changeColor(path) || !FileExists(path)) return false;
  if (!LoadPictureFile(path, picture->Picture(), DecodeAreaFor(*picture))) return false;
  picture->BringToFront();
  picture->Show();
  return true;
}

void TMyImage::Free() {
  frame->Brush().SetColor(Color());
  picture->Hide();
  Keep(true);
  ForgetJpeg();
  UpdateFrameFill();
}

void TMyImage::OnImageClick(TObject*) { picture->SetTag(1); }

}  // namespace kalmira
