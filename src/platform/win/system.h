#pragma once

#include <cstdint>
#include <optional>
#include <string>

// System facilities: GUIDs, the executable of a process, and the computer's and user's names.
namespace win {

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
};

// CoCreateGuid: a new random (version 4) GUID; answers 0 (S_OK).
int32_t CoCreateGuid(GUID* guid);
// StringFromGUID2: writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and a zero into `buffer`;
// answers the characters written with the zero (39), or 0 when `capacity` is too small.
int32_t StringFromGUID2(const GUID& guid, char16_t* buffer, int32_t capacity);

// The file name of the executable a process runs ("VB6.EXE" on the real IDE), read from /proc;
// "" when there is no such process or it cannot be read.
std::string ProcessImageName(int32_t processId);

// GetComputerNameA and GetUserNameA: the host's name and the login name of the effective user;
// "" when the system does not give them.
std::string ComputerName();
std::string UserName();
// Fixes what the two answer, so that texts holding them can be compared (tests); an empty
// optional gives the system's name again.
void SetSystemNames(std::optional<std::string> computer, std::optional<std::string> user);

}  // namespace win
