#pragma once
// The clipboard: text the player copies out of the game or pastes into it. The window build
// uses the system's (through SDL; the browser build's stays within the page); headless runs and
// tests a clipboard in memory that only this process sees.

#include <memory>
#include <string>

namespace sluice::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts text on the clipboard; false when the system refused it.
    virtual bool setText(const std::string& text) = 0;
    // The text on the clipboard; "" when it holds none.
    virtual std::string text() const = 0;
};

class MemoryClipboard final : public Clipboard {
public:
    bool setText(const std::string& text) override {
        text_ = text;
        return true;
    }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

// The system's clipboard; SDL's video system must be running.
std::unique_ptr<Clipboard> createSystemClipboard();

}  // namespace sluice::platform
