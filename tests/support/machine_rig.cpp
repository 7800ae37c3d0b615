/*
 * Builds the headless machine over the rig's directory from options taken by value, so that env
 * and args can be moved out of them.
 */
#include "tests/support/machine_rig.h"

#include <utility>

namespace testsupport {

MachineRig::MachineRig(RigOptions options) {
    const Clock& c = options.clock;
    auto b = std::make_unique<WatchingBackend>(c.year, c.month, c.day, c.hour, c.minute, c.second);
    // Taken before b is moved from; the pointer stays good as long as machine lives.
    backend = b.get();
    machine = std::make_unique<platform::Machine>(
        std::move(b), platform::MachineSetup{dir.path(), std::move(options.env),
                                             std::move(options.args), "/usr/local/bin/norvan"});
    backend->setPollBudget(options.pollBudget);
    machine->mouseDriver().setInstalled(options.mouse);
}

}  // namespace testsupport
