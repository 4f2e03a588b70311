#include <SDL.h>

#include "platform/clipboard/clipboard.h"

namespace sluice::platform {
namespace {

class SdlClipboard final : public Clipboard {
public:
    bool setText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
    std::string text() const override {
        // SDL hands out a copy that is ours to free, "" when there is no text.
        char* copy = SDL_GetClipboardText();
        if (!copy) return {};
        std::string out(copy);
        SDL_free(copy);
        return out;
    }
};

}  // namespace

std::unique_ptr<Clipboard> createSystemClipboard() { return std::make_unique<SdlClipboard>(); }

}  // namespace sluice::platform
