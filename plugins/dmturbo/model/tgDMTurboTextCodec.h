// Texts written into the back end's text files: bytes a format cannot carry
// as they are become "%" and two hexadecimal digits.
#pragma once
#include <string>

namespace tgDMTurbo {

// The value of a hexadecimal digit, -1 for any other character.
int hexDigitValue(char c);

// Every byte for which keep answers false becomes "%XX".
std::string percentEncode(const std::string& text, bool (*keep)(unsigned char));
// The text back; false when a "%" is not followed by two hexadecimal digits,
// when it stands for a zero byte, or when a byte outside the escapes is not
// one that allowed accepts (null: any).
bool percentDecode(const std::string& text, std::string& out, bool (*allowed)(unsigned char) = nullptr);

}  // namespace tgDMTurbo
