#pragma once
// Run-time failures of the program: every file, device and memory failure
// becomes one of these codes, which the error handler names and offers to retry.

#include <stdexcept>
#include <string>

namespace platform {

enum FailureCode : int {
    FAIL_OUT_OF_MEMORY = 7,
    FAIL_BAD_RECORD_NUMBER = 63,
    FAIL_FILE_NOT_FOUND = 53,
    FAIL_BAD_FILE_MODE = 54,
    FAIL_FILE_ALREADY_OPEN = 55,
    FAIL_DEVICE_IO = 57,
    FAIL_FILE_EXISTS = 58,
    FAIL_DISK_FULL = 61,
    FAIL_INPUT_PAST_END = 62,
    FAIL_BAD_FILE_NAME = 64,
    FAIL_TOO_MANY_FILES = 67,
    FAIL_DEVICE_UNAVAILABLE = 68,
    FAIL_PERMISSION_DENIED = 70,  // "Permission denied, file locked"
    FAIL_DISK_NOT_READY = 71,
    FAIL_RENAME_ACROSS_DISKS = 74,
    FAIL_PATH_ACCESS = 75,
    FAIL_PATH_NOT_FOUND = 76,
};

// A run-time failure carrying its code. What() gives a short technical text
// for logs; the user-facing text comes from the error handler's table.
class RuntimeFailure : public std::runtime_error {
public:
    explicit RuntimeFailure(int code, const std::string& detail = {})
        : std::runtime_error("run-time failure " + std::to_string(code) +
                             (detail.empty() ? std::string() : ": " + detail)),
          code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

}  // namespace platform
