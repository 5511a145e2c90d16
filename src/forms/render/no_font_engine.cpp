// The font engine of kalmira_painter: no font files and no font library, every face a
// stand-in that measures text and draws nothing. For a tool that draws no text.
#include "forms/render/font_engine.h"

namespace kalmira::render {

namespace {
class NoFontEngine : public FontEngine {
 public:
  std::unique_ptr<FontFace> Open(const FaceRequest& request) override { return MakeStandInFace(request); }
};
}  // namespace

std::unique_ptr<FontEngine> MakePlatformFontEngine() { return std::make_unique<NoFontEngine>(); }

}  // namespace kalmira::render
