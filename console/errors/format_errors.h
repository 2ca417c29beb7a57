// Refusals of format texts and items, raised on the statement's file with
// the status whose words are "Data format".
#pragma once

#include <cstdint>

namespace format_error {
// raw_read raises this when the position passes the length, which is also how a literal without
// its closing apostrophe ends.
inline constexpr uint16_t beyond_text = 1200;
inline constexpr uint16_t b_without_n_or_z = 1204;
inline constexpr uint16_t no_descriptor = 1205;
inline constexpr uint16_t zero_repeat = 1206;
inline constexpr uint16_t no_width = 1207;
// Shared, like no_width, by the integer, real and logical descriptors, which take their width
// through required_width.
inline constexpr uint16_t zero_width = 1208;
inline constexpr uint16_t no_fraction = 1209;
// Covers a missing m in Iw.m as well as a missing d in Fw.d and its kin.
inline constexpr uint16_t no_number_after_point = 1210;
inline constexpr uint16_t no_exponent_width = 1211;
inline constexpr uint16_t zero_exponent_width = 1212;
inline constexpr uint16_t zero_character_width = 1213;
inline constexpr uint16_t hollerith_on_input = 1214;
inline constexpr uint16_t hollerith_without_count = 1215;
inline constexpr uint16_t scale_without_count = 1217;
inline constexpr uint16_t count_before_sign = 1218;
inline constexpr uint16_t sign_without_number = 1219;
// Raised when the number in +kP or -kP is not followed by P, as in +3X.
inline constexpr uint16_t signed_number_without_p = 1220;
inline constexpr uint16_t ninth_level = 1221;
inline constexpr uint16_t count_before_close = 1222;
inline constexpr uint16_t count_before_comma = 1223;
// refuse_token picks this for "." or a digit, and no_descriptor for other tokens.
inline constexpr uint16_t point_or_second_number = 1224;
inline constexpr uint16_t literal_on_input = 1225;
inline constexpr uint16_t count_before_literal = 1226;
inline constexpr uint16_t count_before_slash = 1227;
inline constexpr uint16_t count_before_hold = 1228;
inline constexpr uint16_t no_opening_parenthesis = 1232;
inline constexpr uint16_t integer_item_mismatch = 1241;
inline constexpr uint16_t character_item_mismatch = 1246;
inline constexpr uint16_t count_before_t = 1248;
inline constexpr uint16_t t_move_without_number = 1249;
inline constexpr uint16_t t_with_other_letter = 1250;
inline constexpr uint16_t integer_not_convertible = 1275;
inline constexpr uint16_t count_before_s = 1291;
} // namespace format_error

// Equals file_status::data_format, the status that raise_format_error passes on; StatusWords holds
// "Data format" at this index.
inline constexpr uint8_t data_format_status = 14;

// Raises the error on the current file; never returns.
[[noreturn]] void raise_format_error(uint16_t number);
