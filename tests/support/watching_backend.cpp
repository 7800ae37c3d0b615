/*
 * Runs a test's callbacks around the waits of the headless backend and turns key scripts into its
 * input. A wait runs onEveryWait and Check before the base class's own wait and Settle after it,
 * while idle runs Check alone. Watches form a queue: only the front one is tested, and at most one
 * fires per Check.
 */
#include "tests/support/watching_backend.h"

#include <algorithm>
#include <utility>

namespace testsupport {

void WatchingBackend::When(std::function<bool(const platform::Screen&)> seen,
                           std::function<void()> action) {
    watches_.push_back({std::move(seen), std::move(action)});
}

void WatchingBackend::When(const std::string& text, std::function<void()> action) {
    When(
        [text](const platform::Screen& s) {
            return platform::ScreenDump(s).find(text) != std::string::npos;
        },
        std::move(action));
}

const platform::Screen& WatchingBackend::screen() const { return machine_->screen(); }

void WatchingBackend::waitForInput(int timeoutMs) {
    if (onEveryWait) onEveryWait();
    Check();
    HeadlessBackend::waitForInput(timeoutMs);
    Settle();
}

void WatchingBackend::idle(int64_t micros) {
    Check();
    HeadlessBackend::idle(micros);
}

void WatchingBackend::Check() {
    // A condition that reads the clock comes back here through idle().
    if (checking_ || !machine_ || watches_.empty()) return;
    checking_ = true;
    const bool seen = watches_.front().seen(machine_->screen());
    checking_ = false;
    if (!seen) return;
    auto action = std::move(watches_.front().action);
    // Removed before the action runs, since the action may call When and so change watches_.
    watches_.erase(watches_.begin());
    action();
}

void WatchingBackend::Settle() {
    if (!onSettled || !machine_ || machine_->keyboardModel().hasPending() ||
        machine_->mouseDriver().hasPending())
        return;
    auto action = std::move(onSettled);
    // Cleared before the call, so that the action can set a new onSettled.
    onSettled = nullptr;
    action();
}

void Type(platform::HeadlessBackend& backend, const std::string& script) {
    size_t at = 0;
    while (at < script.size()) {
        // After the last word find gives npos; min makes that the script's size, and the loop
        // ends.
        const size_t end = std::min(script.find(' ', at), script.size());
        const std::string word = script.substr(at, end - at);
        if (word == "|")
            backend.pause(5);
        else if (!word.empty() && word[0] == '\'')
            backend.text(word.substr(1));
        else if (!word.empty())
            backend.keys(word);
        at = end + 1;
    }
}

}  // namespace testsupport
