#pragma once
// What the utilities' tests share: a toolkit on a headless machine (the
// core's rig), scripted typing and the count of error tones heard.

#include <sstream>
#include <string>

#include "tests/core/core_rig.h"

namespace utilitiestest {

struct UtilitiesRig : coretest::Rig {
    // Words of key names ("Enter", "F3", "Shift-F4"); a word "t:..." is typed text.
    void Type(const std::string& words) {
        std::istringstream in(words);
        for (std::string w; in >> w;) {
            if (w.rfind("t:", 0) == 0)
                backend->text(w.substr(2));
            else
                backend->keys(w);
        }
    }
    // The pairs of error tones (100 Hz, then 50 Hz) played so far.
    int ErrorTones() const {
        int n = 0;
        for (const platform::ToneRecord& t : machine->toneLog()) n += t.frequency == 100;
        return n;
    }
};

}  // namespace utilitiestest
