#pragma once
// A headless backend that lets a test act while the code under test waits
// for input, and the key scripts the tests type into it.
//
//   testsupport::WatchingBackend& b = *rig.backend;
//   b.When("Name     :", [&] { b.keys("Esc F10"); });   // once, when shown
//   b.onEveryWait = [&] { ... };                       // at every wait
//   b.onSettled = [&] { ... };                         // once the keys ran out
//   testsupport::Type(b, "Enter 'Smith Tab |");

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace testsupport {

// At each wait for input (and idle moment of a timed wait) the backend runs,
// in this order:
//   onEveryWait, at every wait for input, before the next scripted key is
//     handed over: the screen then shows what the user sees;
//   the first watch (When) whose text the screen shows or whose condition
//     holds, once; several of them in the order they were asked for;
// then hands over the next scripted key, and after that
//   onSettled, once, when every scripted key was taken and neither a key
//     nor a mouse event is pending: the moment a user would look. Without a
//     mouse only key reads wait, so the moment is exact.
class WatchingBackend : public platform::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;

    std::function<void()> onEveryWait;
    std::function<void()> onSettled;

    void When(std::function<bool(const platform::Screen&)> seen, std::function<void()> action);
    void When(const std::string& text, std::function<void()> action);
    size_t PendingWatches() const { return watches_.size(); }

    // The screen of the machine the backend serves.
    const platform::Screen& screen() const;

    void waitForInput(int timeoutMs) override;
    void idle(int64_t micros) override;

private:
    void Check();
    void Settle();

    struct Watch {
        std::function<bool(const platform::Screen&)> seen;
        std::function<void()> action;
    };
    std::vector<Watch> watches_;
    bool checking_ = false;
};

// Types a script: key names separated by blanks, as HeadlessBackend::keys
// takes them; a word that starts with ' is typed as text; a word "|" is a
// short pause, as a user leaves one between pressing Alt twice.
void Type(platform::HeadlessBackend& backend, const std::string& script);

}  // namespace testsupport
