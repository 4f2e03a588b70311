#pragma once
// The app's page in a store, where the player rates it. The engine has no store library, so the
// page is opened as a link; the links are the stores' public app-page links.

#include <optional>
#include <string>
#include <string_view>

namespace sluice {

enum class AppStore { Apple, Google, Amazon };

// "apple", "google" or "amazon".
std::string_view appStoreName(AppStore store);

// Where an app of this build is rated: the App Store on iOS; elsewhere the Amazon Appstore when
// the build targets "amazon", else Google Play.
AppStore ratingStore(bool ios, std::string_view targetStore);

// The rating link of the app in the store: the App Store's review page of iosAppId, or the page
// of the Android packageName. Nothing when the identifier the store needs is empty or not of the
// store's form (digits for Apple, a dotted Java-style package name for Android), so a malformed
// configuration value can never shape the link.
std::optional<std::string> ratePageURL(AppStore store, std::string_view iosAppId, std::string_view packageName);

}  // namespace sluice
