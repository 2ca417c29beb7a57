// Every status and error number the run-time raises, each defined here once.
#pragma once

#include <array>
#include <cstdint>

// The status of a file error: the index of the entry of StatusWords that
// opens its message. A file error raised while no file is current has
// status 0.
namespace file_status {
inline constexpr uint8_t operation = 3;
inline constexpr uint8_t file_system = 4;
inline constexpr uint8_t data_format = 14;
inline constexpr uint8_t list_directed = 17;
} // namespace file_status

// The errors of the console records.
namespace console_error {
inline constexpr uint16_t no_room_for_records = 1268;
inline constexpr uint16_t line_too_long = 1273;
inline constexpr uint16_t end_of_file = 1298;
} // namespace console_error

// The errors of a free-form READ.
namespace list_read_error {
inline constexpr uint16_t out_of_range = 1251;
inline constexpr uint16_t not_an_integer = 1274;
inline constexpr uint16_t repeat_in_parentheses = 1281;
inline constexpr uint16_t repeat_while_pending = 1282;
inline constexpr uint16_t bad_repeat_count = 1283;
} // namespace list_read_error

// The refusals of format texts and items, all with status data_format.
namespace format_error {
inline constexpr uint16_t beyond_text = 1200;
inline constexpr uint16_t b_without_n_or_z = 1204;
inline constexpr uint16_t no_descriptor = 1205;
inline constexpr uint16_t zero_repeat = 1206;
inline constexpr uint16_t no_width = 1207;
inline constexpr uint16_t zero_width = 1208;
inline constexpr uint16_t no_fraction = 1209;
inline constexpr uint16_t no_number_after_point = 1210;
inline constexpr uint16_t no_exponent_width = 1211;
inline constexpr uint16_t zero_exponent_width = 1212;
inline constexpr uint16_t zero_character_width = 1213;
inline constexpr uint16_t hollerith_on_input = 1214;
inline constexpr uint16_t hollerith_without_count = 1215;
inline constexpr uint16_t scale_without_count = 1217;
inline constexpr uint16_t count_before_sign = 1218;
inline constexpr uint16_t sign_without_number = 1219;
inline constexpr uint16_t signed_number_without_p = 1220;
inline constexpr uint16_t ninth_level = 1221;
inline constexpr uint16_t count_before_close = 1222;
inline constexpr uint16_t count_before_comma = 1223;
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

// The errors numbered 2000 + n, each named by its n; their status is 0.
inline constexpr uint16_t system_error_base = 2000;
enum class SystemError : uint8_t {
    stack_overflow = 0,
    signed_divide_by_zero = 52,
};

// What the program hands to DOS when it ends.
namespace exit_code {
inline constexpr uint8_t normal = 0;
// After an error report and after "Not Enough Memory".
inline constexpr uint8_t failure = 1;
} // namespace exit_code

// Every error number above, for the check that no two causes share one.
inline constexpr std::array<uint16_t, 43> all_error_numbers = {
    console_error::no_room_for_records,
    console_error::line_too_long,
    console_error::end_of_file,
    list_read_error::out_of_range,
    list_read_error::not_an_integer,
    list_read_error::repeat_in_parentheses,
    list_read_error::repeat_while_pending,
    list_read_error::bad_repeat_count,
    format_error::beyond_text,
    format_error::b_without_n_or_z,
    format_error::no_descriptor,
    format_error::zero_repeat,
    format_error::no_width,
    format_error::zero_width,
    format_error::no_fraction,
    format_error::no_number_after_point,
    format_error::no_exponent_width,
    format_error::zero_exponent_width,
    format_error::zero_character_width,
    format_error::hollerith_on_input,
    format_error::hollerith_without_count,
    format_error::scale_without_count,
    format_error::count_before_sign,
    format_error::sign_without_number,
    format_error::signed_number_without_p,
    format_error::ninth_level,
    format_error::count_before_close,
    format_error::count_before_comma,
    format_error::point_or_second_number,
    format_error::literal_on_input,
    format_error::count_before_literal,
    format_error::count_before_slash,
    format_error::count_before_hold,
    format_error::no_opening_parenthesis,
    format_error::integer_item_mismatch,
    format_error::character_item_mismatch,
    format_error::count_before_t,
    format_error::t_move_without_number,
    format_error::t_with_other_letter,
    format_error::integer_not_convertible,
    format_error::count_before_s,
    system_error_base + static_cast<uint16_t>(SystemError::stack_overflow),
    system_error_base + static_cast<uint16_t>(SystemError::signed_divide_by_zero),
};

constexpr bool error_numbers_distinct() {
    for (std::size_t i = 0; i < all_error_numbers.size(); ++i) {
        for (std::size_t j = i + 1; j < all_error_numbers.size(); ++j) {
            if (all_error_numbers[i] == all_error_numbers[j]) {
                return false;
            }
        }
    }
    return true;
}
static_assert(error_numbers_distinct(), "two causes share one error number in error_numbers.h");
