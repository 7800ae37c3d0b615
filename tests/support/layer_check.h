#pragma once
// The floors of the source tree and what code on them may reach. From the
// bottom: platform/ (the stand-in machine), toolkit/, core/, the subsystems
// (diary/, addressbook/, utilities/, refiler/) and programs/. A file includes
// project headers of its own floor or the floors below, and a subsystem
// includes no other subsystem's headers. Above platform/ no file includes a
// POSIX or terminal header, reads the environment or the clock itself, or
// includes a test seam (a header named ..._test_seam.h, for tests only). A
// private header, dir/name_impl.h, is included only by dir/name* files.

#include <string>
#include <vector>

namespace testsupport {

struct LayerViolation {
    std::string file;  // relative to the tree
    int line = 0;
    std::string what;
};

// The violations of one file, given its path relative to the tree (for
// example "diary/entry_form.cpp") and its text. Files outside the floors
// (tests, benchmarks) have none.
std::vector<LayerViolation> CheckSourceFile(const std::string& relativePath,
                                            const std::string& text);

// Every .h and .cpp file of the floors under root.
std::vector<LayerViolation> CheckSourceTree(const std::string& root);

}  // namespace testsupport
