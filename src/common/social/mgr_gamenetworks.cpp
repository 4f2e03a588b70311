/*
 * Connects the game to the platform's game network: login, score submission, leaderboards and
 * achievements that are reported once. init reads the achievement table and waits for the
 * application's start event, which starts the network; login events then arrive in onLogin and set
 * loggedIn_. Scores and the leaderboards screen need that flag, while achievements are marked in
 * the settings even without it. Callbacks given to the platform hold token_ weakly, so dropping it
 * in reset cuts them off.
 */
#include "common/social/mgr_gamenetworks.h"

#include "base/stored_number.h"
#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/settings/mgr_settings.h"
#include "base/ascii_text.h"
#include "common/toolkit/safe_call.h"
#include "common/toolkit/sptools.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/platform.h"
#include "platform/runtime/runtime.h"
#include "platform/services/game_network.h"

namespace sluice {
namespace {

platform::GameNetwork* network() { return platform::hasCurrent() ? platform::current().gameNetwork() : nullptr; }

}  // namespace

void MgrGameNetworks::init() {
    achievements_ = mgr_res.readObjfromFile(TABLE_NAME);
    if (achievements_ && !achievements_->is_object()) {
        log.error("mgr_gamenetworks: the achievement table is not an object", TABLE_NAME);
        achievements_.reset();
    }
    if (!token_) token_ = std::make_shared<int>(0);
    // A repeated init reloads the table but adds no second listener while one is waiting or once
    // the network has started.
    if (started_ || startListener_ || sptools.isSimulator() || sptools.isAndroid() || !platform::hasCurrent()) return;

    // The network is started only once the application runs, as Game Center expects.
    const std::weak_ptr<int> token = token_;
    listenedOn_ = &platform::current();
    startListener_ = platform::current().addSystemListener([this, token](platform::SystemEvent event) {
        if (event != platform::SystemEvent::Start || !token.lock()) return;
        // The listener removes itself before starting the network, so a further start event cannot
        // initialise the network again.
        if (startListener_) platform::current().removeSystemListener(*startListener_);
        startListener_.reset();
        startNetwork();
    });
}

bool MgrGameNetworks::hasNetwork() const {
    return !sptools.isSimulator() && !sptools.isAndroid() && network() != nullptr;
}

void MgrGameNetworks::startNetwork() {
    platform::GameNetwork* gameNetwork = network();
    if (!gameNetwork) {
        log.error("mgr_gamenetworks: the platform has no game network");
        return;
    }
    // Set only when a network exists. After the error above both started_ and startListener_ are
    // unset, so a later init can listen again.
    started_ = true;
    const std::weak_ptr<int> token = token_;
    gameNetwork->init(std::string(PROVIDER), [this, token](const platform::GameNetworkEvent& event) {
        if (token.lock()) onLogin(event);
    });
}

void MgrGameNetworks::onLogin(const platform::GameNetworkEvent& event) {
    // An event without data means logged out, so this can also turn an earlier login back to
    // false.
    loggedIn_ = event.hasData();
    log.debug("mgr_gamenetworks: login", loggedIn_);
    // The pair answers once; taken first, so a callback may leave a new pair behind it.
    const Callback success = std::move(pendingSuccess_);
    const Callback failure = std::move(pendingFailure_);
    // A moved-from std::function has an unspecified state, so both members are emptied explicitly;
    // otherwise a later login event might call an old callback again.
    pendingSuccess_ = nullptr;
    pendingFailure_ = nullptr;
    const Callback& answer = loggedIn_ ? success : failure;
    runGuarded("mgr_gamenetworks.login", answer);
}

bool MgrGameNetworks::setScore(int64_t score) {
    platform::GameNetwork* gameNetwork = network();
    if (!loggedIn_ || !gameNetwork) return false;
    // The true returned below means only that the score was handed over; the network's own result
    // is not looked at.
    gameNetwork->setHighScore(cfg.text("gamecenter_leadboard"), score);
    return true;
}

bool MgrGameNetworks::showBoard() {
    platform::GameNetwork* gameNetwork = network();
    if (!loggedIn_ || !gameNetwork) return false;
    gameNetwork->show(std::string(LEADERBOARDS));
    return true;
}

bool MgrGameNetworks::levelComplete(std::string_view name) {
    if (!achievements_) return false;
    // Only the requested name is lowered, so the table's keys must be in lower case to be found.
    // For "Level10" the table key is "level10" and the settings key "level10_achv".
    const std::string key = asciiLower(name);
    const auto entry = achievements_->find(key);
    if (entry == achievements_->end() || !entry->is_object()) return false;
    const auto identifier = entry->find("achievement");
    if (identifier == entry->end() || !identifier->is_string() || identifier->get_ref<const std::string&>().empty())
        return false;
    const std::string id = identifier->get<std::string>();
    const std::string reportedKey = key + std::string(REPORTED_SUFFIX);
    if (storedOne(mgr_settings.get(reportedKey))) return false;

    // The mark is written before the unlock and whatever the login state, so the result is true
    // even when nothing is sent to the network.
    mgr_settings.set(reportedKey, Json("1"));
    if (sptools.isSimulator()) {
        if (platform::Runtime* runtime = platform::Runtime::current())
            runtime->alerts().show(id + " Complete!", "", {"OK"});
    }
    platform::GameNetwork* gameNetwork = network();
    if (loggedIn_ && gameNetwork) gameNetwork->unlockAchievement(id, 100, true);
    return true;
}

void MgrGameNetworks::checkGameCenterLogin(Callback success, Callback failure) {
    // Stored before the immediate answer, so a pair that the callback itself registers replaces
    // this one and is not overwritten afterwards.
    pendingSuccess_ = std::move(success);
    pendingFailure_ = std::move(failure);
    // Copies: the call may replace the pending pair.
    const Callback answer = loggedIn_ ? pendingSuccess_ : pendingFailure_;
    runGuarded("mgr_gamenetworks.login", answer);
}

void MgrGameNetworks::reset() {
    // Listener ids belong to one platform: a platform made since then must keep its own.
    if (startListener_ && platform::hasCurrent() && &platform::current() == listenedOn_)
        platform::current().removeSystemListener(*startListener_);
    startListener_.reset();
    listenedOn_ = nullptr;
    token_.reset();
    loggedIn_ = false;
    started_ = false;
    achievements_.reset();
    pendingSuccess_ = nullptr;
    pendingFailure_ = nullptr;
}

}  // namespace sluice
