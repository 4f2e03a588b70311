#pragma once
// Native-style alerts: a title, a message and buttons, drawn by the engine above everything,
// modal, answering with the number (from 1) of the button pressed. An alert always fits the
// screen, buttons and all: a text too long for it is cut short with an ellipsis.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/group.h"

namespace sluice::platform {

class Runtime;

class AlertManager {
public:
    using Callback = std::function<void(int button)>;

    explicit AlertManager(Runtime& runtime) : runtime_(runtime) {}

    // Shows an alert on top of any other; returns its id. With no buttons an "OK" button is given.
    // cancelButton (from 1) is the one the Escape key presses; 0 or out of range: the last.
    int show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
             Callback onButton = {}, int cancelButton = 0);
    // Closes an alert without an answer (no callback).
    void cancel(int alertId);
    // Presses button n (from 1) of the topmost alert; false when there is none or no such button.
    bool pressButton(int n);
    // Presses the cancel button of the topmost alert; false when there is none.
    bool pressCancel();
    size_t count() const { return alerts_.size(); }
    // Title, message and buttons of the topmost alert (tests and automation).
    struct Info {
        std::string title, message;
        std::vector<std::string> buttons;
    };
    const Info* topmost() const { return alerts_.empty() ? nullptr : &alerts_.back().info; }

private:
    struct Alert {
        int id = 0;
        Info info;
        Callback callback;
        std::shared_ptr<Group> view;
        int cancelButton = 1;
    };
    void close(int alertId, int button);

    Runtime& runtime_;
    std::vector<Alert> alerts_;
    int nextId_ = 1;
};

}  // namespace sluice::platform
