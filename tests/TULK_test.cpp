#include "runner.h"

namespace {

const Program tulk{"TULK", "TULK.INP", "TULK.OUT"};

std::string err(const std::string& what) { return "TULK: TULK.INP: " + what + "\n"; }
// a message about a place in the input file, at its line
std::string at(int line, const std::string& what) {
    return "TULK:TULK.INP:" + std::to_string(line) + ": " + what + "\n";
}

// every Integer from -5 to 10000, with its count in front
std::string range_input() {
    std::vector<long long> v;
    for (int x = -5; x <= 10000; x++) v.push_back(x);
    return std::to_string(v.size()) + "\n" + lines(v);
}

// a list of values too long to hold in 48 MiB of address space
std::string long_input() {
    std::string s = "12000000\n";
    for (int i = 0; i < 12000000; i++) s += "1\n";
    return s;
}

const std::vector<Row> rows = {
    {"example", Before::stale, file("5\n6 28 12 496 1\n"), 0, "6\n28\n496\n", ""},
    {"example_in_a_fresh_folder", Before::nothing, file("5\n6 28 12 496 1\n"), 0, "6\n28\n496\n", ""},
    {"zero_is_accepted", Before::stale, file("1\n0\n"), 0, "0\n", ""},
    {"every_occurrence_is_written", Before::stale, file("3\n6 6 6\n"), 0, "6\n6\n6\n", ""},
    {"input_order_is_kept", Before::stale, file("4\n496 28 8128 6\n"), 0, "496\n28\n8128\n6\n", ""},
    {"one_two_and_negatives_are_rejected", Before::stale, file("7\n1 2 -6 -28 -1 -2147483648 12\n"), 0, "", ""},
    {"largest_perfect_number_in_range", Before::stale, file("2\n33550336 33550337\n"), 0, "33550336\n", ""},
    // its divisors below it add up to 8794170000, beyond 32 bits
    {"divisor_sum_past_the_integer_range", Before::stale, file("2\n2095133040 6\n"), 0, "6\n", ""},
    {"largest_integer_is_rejected", Before::stale, file("2\n2147483647 28\n"), 0, "28\n", ""},
    {"accepted_from_minus_5_to_10000", Before::stale, file(range_input()), 0, lines({0, 6, 28, 496, 8128}), ""},
    {"count_of_zero", Before::stale, file("0\n6 28\n"), 0, "", ""},
    {"negative_count", Before::stale, file("-3\n6 28 496\n"), 0, "", ""},
    {"values_past_the_count_are_not_read", Before::stale, file("1\n6 28 garbage\n"), 0, "6\n", ""},
    {"none_accepted_gives_zero_bytes", Before::stale, file("2\n10 12\n"), 0, "", ""},
    {"crlf_tabs_and_signs", Before::stale, file("\r\n 4\r\n+6\t-0\v\f+0028\r\n496"), 0, "6\n0\n28\n496\n", ""},
    {"number_stops_at_a_non_digit", Before::stale, file("2\n6x 28\n"), 1, "", at(2, "value 2 of 2 is not an integer: \"x\"")},
    {"decimal_point_ends_the_number", Before::stale, file("3\n6 1.5 28\n"), 1, "", at(2, "value 3 of 3 is not an integer: \".5\"")},

    {"no_input_file", Before::stale, no_input, 1, "", err("cannot be opened")},
    {"input_is_a_folder", Before::stale, input_folder, 1, "", err("cannot be opened")},
    {"empty_input", Before::stale, file(""), 1, "", at(1, "the count is missing")},
    {"blank_input", Before::stale, file(" \r\n\t\n"), 1, "", at(2, "the count is missing")},
    {"count_not_an_integer", Before::stale, file("five\n6\n"), 1, "", at(1, "the count is not an integer: \"five\"")},
    {"count_past_32_bits", Before::stale, file("2147483648\n6\n"), 1, "", at(1, "the count is outside the 32-bit range")},
    {"value_missing", Before::stale, file("5\n6 28 496\n"), 1, "", at(2, "value 4 of 5 is missing")},
    {"value_not_an_integer", Before::stale, file("5\n6 28 496 x 1\n"), 1, "", at(2, "value 4 of 5 is not an integer: \"x\"")},
    {"lone_minus_sign", Before::stale, file("2\n6 - 5\n"), 1, "", at(2, "value 2 of 2 is not an integer: \"-\"")},
    {"value_above_32_bits", Before::stale, file("2\n6 2147483648\n"), 1, "", at(2, "value 2 of 2 is outside the 32-bit range")},
    {"value_below_32_bits", Before::stale, file("2\n6 -2147483649\n"), 1, "", at(2, "value 2 of 2 is outside the 32-bit range")},
    {"value_past_64_bits", Before::stale, file("1\n99999999999999999999999\n"), 1, "", at(2, "value 1 of 1 is outside the 32-bit range")},
    {"huge_count_with_three_values", Before::stale, file("2000000000\n6 28 496\n"), 1, "", at(2, "value 4 of 2000000000 is missing")},

    // The line of the number at fault: a line ends at LF, so CR LF counts
    // once and a lone CR not at all; a line end at the very end of the file
    // starts no new line. A token that is not an integer is shown up to the
    // next white space, at most 20 bytes of it, each outside ! to ~ as \xHH.
    {"line_counts_lf_and_crlf_once", Before::stale, file("3\r\n6\r28\r\n\r\nx\r\n"), 1, "",
     at(4, "value 3 of 3 is not an integer: \"x\"")},
    {"missing_at_the_last_line", Before::stale, file("5\n1 2\n\n"), 1, "", at(3, "value 3 of 5 is missing")},
    {"missing_with_no_line_end_at_the_end", Before::stale, file("5\n1 2"), 1, "", at(2, "value 3 of 5 is missing")},
    {"digits_then_a_letter", Before::stale, file("3\n6 28x 28\n"), 1, "", at(2, "value 3 of 3 is not an integer: \"x\"")},
    {"token_bytes_outside_the_printable", Before::stale, file("2\n6 \x01\"\\\x7f\xff~!\n"), 1, "",
     at(2, "value 2 of 2 is not an integer: \"\\x01\"\\\\x7F\\xFF~!\"")},
    {"token_of_20_bytes", Before::stale, file("1\n" + std::string(20, 'y')), 1, "",
     at(2, "value 1 of 1 is not an integer: \"" + std::string(20, 'y') + "\"")},
    {"token_past_20_bytes", Before::stale, file("1\n" + std::string(21, 'y') + "\t6"), 1, "",
     at(2, "value 1 of 1 is not an integer: \"" + std::string(20, 'y') + "...\"")},

    {"memory_runs_out", Before::stale, file(long_input()), 1, "", err("too many values to hold in memory"), {}, 1, 48},

    {"output_is_a_folder", Before::folder, file("1\n6\n"), 1, "", "TULK: TULK.OUT: cannot be created\n"},
    {"output_disk_is_full", Before::full, file("2\n12 6\n"), 1, "", "TULK: TULK.OUT: cannot be written\n"},
};

INSTANTIATE_TEST_SUITE_P(TULK, Run, testing::ValuesIn(with(tulk, rows)), case_name);

}  // namespace
