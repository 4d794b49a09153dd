// Number texts in the printf forms the program writes, rounded on the
// exact decimal value of the double with a first dropped digit of 5 or
// more rounding the magnitude up.  That is printf's result except on
// exact ties, where printf picks the even neighbour ("%.0f" of 2.5 is
// "2"; here it is "3").
//
// Each function writes the text and a terminating '\0' into out and
// returns the length without the terminator.  A precision outside 0..17
// is taken as the nearest of the two.  The sign of -0 is kept.  What is
// not finite is spelled as glibc spells it: "INF" and "NAN" in the E form,
// "inf" and "nan" in the fixed forms, after the sign or blank.
#pragma once

constexpr int MAX_FORMAT_PRECISION = 17;

// Room for any E form: sign, 18 digits, point, "E-324" and '\0'.
constexpr int E_TEXT_SIZE = 32;
// Room for any fixed form: a fixed 1e308 has 309 integer digits.
constexpr int FIXED_TEXT_SIZE = 336;

// What a positive number gets where a negative one gets '-'.
enum class PositiveSign : bool { none, blank };
// Whether a fixed text without decimals still ends in a point.
enum class Point : bool { with_decimals, always };

// "% 1.*E" (blank) and "%1.*E" (none): " 1.2345000000E+05", "-3.1E-300".
// out holds at least E_TEXT_SIZE characters.
int format_e(char* out, double v, int precision, PositiveSign sign);

// "% 1.*f", "%1.*f" and, with Point::always, "% #1.*f".
// out holds at least FIXED_TEXT_SIZE characters.
int format_fixed(char* out, double v, int precision, PositiveSign sign, Point point = Point::with_decimals);

// "%0*.*f": zeros after the sign up to width characters
// ("-000000012.5000000000"); what is not finite is padded with blanks
// in front, as printf does.  out holds at least FIXED_TEXT_SIZE and at
// least width + 1 characters.
int format_fixed_zero_padded(char* out, double v, int width, int precision);
