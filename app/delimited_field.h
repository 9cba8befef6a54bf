// Setting one field of a separator-delimited line, quoting the value when it would otherwise
// break the line apart. The shell builds the command that opens a footer link with it.
#pragma once

#include <string>

// Result codes of the field setters.
constexpr int kFieldSet = 0;
constexpr int kFieldBadArguments = -1;
constexpr int kFieldTooLong = -2;

// The value as it goes into the line: quoted when it holds the separator or the quote
// character, with every quote character doubled.
std::string QuoteField(const std::string& value, char separator, char quote);

// Sets field `fieldNumber` of the zero-terminated text in `buffer` (capacity bytes, terminator
// included) to `value`. Returns kFieldSet, kFieldBadArguments (nothing changed) or
// kFieldTooLong (the new line would not fit; nothing changed). With `trim`, separators at the
// end of the result are removed.
int SetDelimitedFieldInBuffer(char* buffer, char separator, const char* value, int fieldNumber,
                              int capacity, char quote, bool trim);

// Sets field `fieldNumber` of `line`, always trimming. Returns the code of
// SetDelimitedFieldInBuffer; kFieldBadArguments also when the line would grow past what the
// working buffer can address, and then the line is unchanged.
int SetDelimitedField(std::string& line, char separator, const std::string& value, int fieldNumber,
                      char quote);
