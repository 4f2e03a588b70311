#pragma once
// The bitmap fonts of a run, by name. A name is loaded once; asking again costs nothing.

#include <map>
#include <memory>
#include <string>

namespace sluice::platform {

class BitmapFont;
class BitmapText;
class Group;

class BitmapFonts {
public:
    // The fonts of this process.
    static BitmapFonts& instance();

    // Loads the BMFont text file under name; true at once when the name is registered already.
    // False, with the reason in lastError(), when the file or its pages cannot be used; a
    // later call may then try again.
    bool registerFont(const std::string& name, const std::string& fntPath);
    // nullptr for a name that is not registered.
    std::shared_ptr<const BitmapFont> find(const std::string& name) const;
    // A new text in the named font inside parent; nullptr (and nothing added) for an unknown name.
    BitmapText* newText(Group& parent, const std::string& name, const std::string& text) const;
    const std::string& lastError() const { return lastError_; }
    // Forgets every font (texts made from them keep theirs).
    void clear() { fonts_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const BitmapFont>> fonts_;
    std::string lastError_;
};

}  // namespace sluice::platform
