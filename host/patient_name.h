#pragma once
// Patient names as the therapist types them: one patient however the name is spelt in
// case and spacing ("zofia  łęcka " is "Zofia Łęcka").
#include <string>
#include <string_view>

namespace kalmira::host {

// Leading and trailing blanks gone, every inner run of blanks one space (UTF-8).
std::string TidyPatientName(std::string_view utf8);
// The tidy name in lower case (Polish and the other letters of the code page), the key
// under which a patient is found.
std::string FoldPatientName(std::string_view utf8);

}  // namespace kalmira::host
