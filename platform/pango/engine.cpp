// The engine of the module "pango": fonts and texts on Pango and Cairo
// (fonts.cpp, texts.cpp).
#include "platform/pango/parts.h"

#include <algorithm>
#include <vector>

#include "platform/pango/fonts.h"
#include "platform/pango/texts.h"

namespace pf::pango {

using namespace draw;

namespace {

class PangoEngine final : public Engine {
public:
    std::shared_ptr<const Font> OpenFont(const FontRequest& request) override {
        for (std::size_t i = 0; i < recent_.size(); ++i)
            if (recent_[i]->request == request) {
                // Brings the font found to the front and moves those before it back by one: from
                // A, B, C a hit on C gives C, A, B.
                std::rotate(recent_.begin(), recent_.begin() + long(i), recent_.begin() + long(i) + 1);
                return recent_.front();
            }
        recent_.insert(recent_.begin(), MakeFont(request));
        // A font dropped here lives on while a caller or a cached text still holds it.
        if (recent_.size() > 16) recent_.pop_back();
        return recent_.front();
    }

    std::shared_ptr<const TextImage> RenderText(const TextJob& job) override {
        Laid& laid = LaidText(job);
        if (!laid.image) {
            laid.image = Render(laid);
            Rendered(*laid.image);
        }
        return laid.image;
    }

    SIZE MeasureText(const TextJob& job) override { return LaidText(job).extent; }

private:
    std::vector<std::shared_ptr<const Font>> recent_;  // most recent first
};

}  // namespace

draw::Engine& TheEngine() {
    // Made on the first call and never destroyed.
    static auto& engine = *new PangoEngine;
    return engine;
}

}  // namespace pf::pango
