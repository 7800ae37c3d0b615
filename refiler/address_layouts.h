#pragma once
// The two record layouts of the address file NRVADRES.FIL as the converter
// sees them: the previous one, fourteen texts in 329 bytes, and the current
// one, a 6-byte memo link (MemoPresent, MemoPointer) in front of the same
// fourteen texts, 335 bytes.

#include <array>
#include <cstddef>

namespace refiler {

inline constexpr size_t OLD_ADDRESS_RECORD_LENGTH = 329;
inline constexpr size_t ADDRESS_RECORD_LENGTH = 335;

// Where a text field lies in each layout.
struct FieldPlace {
    size_t oldOffset, width, newOffset;
};

// FirstName, Name, AttentionOf, MailAddress, MailZipCode, MailCity, MailList,
// HomeAddress, HomeZipCode, HomeCity, Phone1, Phone2, Fax, Telex.
inline constexpr std::array<FieldPlace, 14> kAddressFields = {{
    {0, 35, 6},
    {35, 35, 41},
    {70, 35, 76},
    {105, 35, 111},
    {140, 7, 146},
    {147, 20, 153},
    {167, 20, 173},
    {187, 35, 193},
    {222, 7, 228},
    {229, 20, 235},
    {249, 20, 255},
    {269, 20, 275},
    {289, 20, 295},
    {309, 20, 315},
}};

}  // namespace refiler
