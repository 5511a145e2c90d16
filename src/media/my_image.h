#pragma once
// TMyImage: the framed picture in the middle of the exercise window. A green-framed
// rectangle covers the control and the picture sits inset by the frame's width. A picture
// named after a colour ("fot\zielony.jpg") shows no picture but fills the frame with it.
#include <memory>
#include <vector>

#include "forms/ext_ctrls.h"
#include "media/jpeg_decoder.h"
#include "media/picture_cache.h"
#include "media/resdatfile.h"

namespace kalmira {

class TMyImage : public TWinControl {
 public:
  // The owner must be a windowed control; it becomes the parent.
  explicit TMyImage(TComponent* owner);
  AnsiString ClassName() const override { return "TMyImage"; }

  // Looks and shares back to their defaults, then sized from the parent.
  void init();
  // Sizes (square, a share of the parent's width) and places from the parent.
  void resize();
  // Places from the parent keeping the size: at a share of its height, centred across.
  void setPosition();

  void setTop(int v);
  void setLeft(int v);
  // Also sets the height: the control stays square.
  void setWidth(int v);
  void setHeight(int v);
  int getTop() const { return Top(); }
  int getLeft() const { return Left(); }
  int getWidth() const { return Width(); }
  int getHeight() const { return Height(); }
  // Take effect at the next resize.
  void setWidthProportion(float share) { widthProportion = share; }
  void setTopProportion(float share) { topProportion = share; }
  void setParent(TWinControl* parent) { SetParent(parent); }
  // Data-file pictures no longer shown go into the cache, and a picture kept there for the
  // present area is shown without decoding it again. Shared by the controls of a window.
  void SetPictureCache(std::shared_ptr<CPictureCache> cache) { cache_ = std::move(cache); }
  // Pictures decoded since the control was made: the cache's hits are not counted.
  int Decodes() const { return decodes_; }

  // True when a picture is now shown; false for a colour swatch, a missing entry or a
  // picture that does not decode (the picture is then hidden).
  bool LoadJpgFromResDat(const AnsiString& name, RESDATFILE& container);
  bool LoadFromFile(const AnsiString& path);
  // True when the name's last component (before ".jpg") names a colour, which then fills
  // the frame. Case-sensitive.
  bool changeColor(const AnsiString& name);
  // Ready for the next item: own colour, no picture.
  void Free();
  void OnImageClick(TObject* sender);

  // Keeps the frame over the whole control and the picture inset, however the bounds
  // are set.
  void SetBounds(int left, int top, int width, int height) override;

  int FrameWidth() const { return frame->Pen().Width(); }
  // Shown and hidden through the calls above: the frame leaves its fill out under a picture
  // that covers the whole area.
  TImage& Picture() { return *picture; }
  const TImage& Picture() const { return *picture; }
  TShape& Frame() { return *frame; }
  TColor FillColor() const { return frame->Brush().Color(); }
  float TopProportion() const { return topProportion; }
  float WidthProportion() const { return widthProportion; }
  bool Clicked() const { return picture->Tag() == 1; }

  static constexpr TColor kFrameColor = 0x008000;

 private:
  void PlaceChildren();
  // Shows jpeg_ for the picture's present area, from the cache or decoded; false
  // (picture and bytes cleared) when it fails.
  bool ShowJpeg();
  CPictureCache::Key KeyFor(const JpegDecodeOptions& area) const {
    return {jpegFile_, jpegEntry_, area.areaWidth, area.areaHeight};
  }
  // The data-file picture shown goes into the cache, with its bytes (moved out when the
  // control lets go of them, copied when it goes on showing them at another size).
  void Keep(bool moveBytes);
  // Takes the picture for `area` from the cache; false when it is not kept.
  bool FromCache(const JpegDecodeOptions& area);
  void ForgetJpeg();
  void FollowArea();
  void UpdateFrameFill();
  struct FrameFillUpdate {
    TMyImage* image;
    ~FrameFillUpdate() { image->UpdateFrameFill(); }
  };

  TImage* picture;
  TShape* frame;
  float topProportion;
  float widthProportion;
  // The data-file picture shown, kept so that a new area shows it as a fresh load there
  // would.
  std::vector<unsigned char> jpeg_;
  JpegDecodeOptions decodedFor_;
  render::Bitmap spare_;  // the picture shown before, its memory reused by the next decode
  int jpegWidth_ = 0, jpegHeight_ = 0;
  // Which data-file entry jpeg_ is (entry -1: none, or not to be cached).
  std::uint64_t jpegFile_ = 0;
  int jpegEntry_ = -1;
  std::shared_ptr<CPictureCache> cache_;
  int decodes_ = 0;
};

}  // namespace kalmira
