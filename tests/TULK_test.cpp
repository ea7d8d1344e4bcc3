#include "runner.h"

namespace {

const Program tulk{"TULK", "TULK.INP", "TULK.OUT"};

// every Integer from -5 to 10000, with its count in front
std::string range_input() {
    std::vector<long long> v;
    for (int x = -5; x <= 10000; x++) v.push_back(x);
    return std::to_string(v.size()) + "\n" + lines(v);
}

// Tokens in which a number is glued to other text: each is not an integer
// as a whole, as the second of three values, "3\n6 TOKEN 28\n".
std::vector<Row> glued_tokens() {
    std::vector<Row> rows;
    const std::vector<std::pair<std::string, std::string>> tokens = {
        {"letter_after", "28x"}, {"letter_inside", "2a8"}, {"exponent", "1e9"}, {"hex", "0x1F"},
        {"x_inside", "9x7"},     {"minus_inside", "6-5"}, {"minus_after", "5-"}, {"decimal_point", "1.5"},
        {"sign_after_sign", "+-6"}, {"digits_past_32_bits_then_a_letter", "99999999999x"},
    };
    for (const auto& [name, token] : tokens)
        rows.push_back({"glued_" + name, Before::stale, file("3\n6 " + token + " 28\n"), 1, "",
                        at(tulk, 2, "value 2 of 3 is not an integer: \"" + token + "\"")});
    return rows;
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
    // the byte after the last value needed is looked at, and nothing more
    {"values_past_the_count_are_not_read", Before::stale, file("1\n6 28x garbage\n"), 0, "6\n", ""},
    {"none_accepted_gives_zero_bytes", Before::stale, file("2\n10 12\n"), 0, "", ""},
    {"crlf_tabs_and_signs", Before::stale, file("\r\n 4\r\n+6\t-0\v\f+0028\r\n496"), 0, "6\n0\n28\n496\n", ""},
    {"byte_order_mark", Before::stale, file(bom + "5\r\n6 28 12 496 1\r\n"), 0, "6\n28\n496\n", ""},
    {"byte_order_mark_then_a_line_end", Before::stale, file(bom + "\n1\n6\n"), 0, "6\n", ""},

    // a number ends at white space or at the end of the file
    {"glued_count", Before::stale, file("2x\n6 28\n"), 1, "", at(tulk, 1, "the count is not an integer: \"2x\"")},
    {"glued_first_value", Before::stale, file("2\n6x 28\n"), 1, "", at(tulk, 2, "value 1 of 2 is not an integer: \"6x\"")},
    {"glued_last_value", Before::stale, file("2\n6 28x\n"), 1, "", at(tulk, 2, "value 2 of 2 is not an integer: \"28x\"")},
    {"glued_control_byte_at_the_end", Before::stale, file("1\n28\x01"), 1, "", at(tulk, 2, "value 1 of 1 is not an integer: \"28\\x01\"")},
    {"glued_across_a_block_end", Before::stale, file(at_block_end("2", '\n', 3, "1234567x 6")), 1, "",
     at(tulk, 65533, "value 1 of 2 is not an integer: \"1234567x\"")},
    // the token is shown alone, not glued to the numbers before it that ran across block edges too
    {"token_after_a_number_across_a_block_edge", Before::stale, file(across_block_edges("2", {"12", "6x"})), 1, "",
     at(tulk, 1, "value 2 of 2 is not an integer: \"6x\"")},
    {"token_after_numbers_across_two_block_edges", Before::stale, file(across_block_edges("3", {"12", "13", "6x"})),
     1, "", at(tulk, 1, "value 3 of 3 is not an integer: \"6x\"")},
    {"byte_order_mark_inside", Before::stale, file("2\n6 " + bom + "28\n"), 1, "",
     at(tulk, 2, "value 2 of 2 is not an integer: \"\\xEF\\xBB\\xBF28\"")},
    {"part_of_a_byte_order_mark", Before::stale, file("\xEF\xBB" "5\n"), 1, "",
     at(tulk, 1, "the count is not an integer: \"\\xEF\\xBB5\"")},
    {"byte_order_mark_alone", Before::stale, file(bom), 1, "", at(tulk, 1, "the count is missing")},
    {"sign_and_digits_past_32_bits", Before::stale, file("1\n-99999999999\n"), 1, "",
     at(tulk, 2, "value 1 of 1 is outside the 32-bit range")},

    // read from a FIFO, its line is still found, and the run ends at once
    {"fifo", Before::stale, fifo("5\n6 28 12 496 1\n"), 0, "6\n28\n496\n", ""},
    {"fifo_with_bad_input", Before::stale, fifo("2\n\n6\n\n  \x1b" "7\n"), 1, "",
     at(tulk, 5, "value 2 of 2 is not an integer: \"\\x1B7\"")},
    {"fifo_held_open", Before::stale, held_fifo("2\n6 28\n"), 0, "6\n28\n", ""},
    {"fifo_held_open_with_bad_input", Before::stale, held_fifo("2\n6 x \n"), 1, "",
     at(tulk, 2, "value 2 of 2 is not an integer: \"x\"")},
    // a FIFO written in pieces: each piece is a block of its own
    {"fifo_token_after_a_number_across_pieces", Before::stale, fifo_in_pieces({"2", " 6", "x 9\n"}), 1, "",
     at(tulk, 1, "value 1 of 2 is not an integer: \"6x\"")},
    {"fifo_byte_order_mark_in_pieces", Before::stale, fifo_in_pieces({"\xEF", "\xBB\xBF" "3 6 6 6\n"}), 0,
     "6\n6\n6\n", ""},
    {"fifo_part_of_a_byte_order_mark_in_pieces", Before::stale, fifo_in_pieces({"\xEF", "\xBB", "5\n"}), 1, "",
     at(tulk, 1, "the count is not an integer: \"\\xEF\\xBB5\"")},

    // a read that a signal interrupts is tried again: the first one, or the one that finds the end of the file
    interrupted({"interrupted_first_read", Before::stale, file("5\n6 28 12 496 1\n"), 0, "6\n28\n496\n", ""}, 1),
    interrupted({"interrupted_read_at_the_end", Before::stale, file("2\n6 28"), 0, "6\n28\n", ""}, 2),
    interrupted({"interrupted_read_of_an_empty_file", Before::stale, file(""), 1, "", at(tulk, 1, "the count is missing")}, 1),

    // A read that fails is reported as such, even where the token read so far is not an integer
    read_fails({"read_fails_after_a_bad_token", Before::stale, file("1\n1x"), 1, "",
                err(tulk, "value 1 of 1 cannot be read: Input/output error")}, 2, EIO),
    read_fails({"read_fails_after_part_of_a_byte_order_mark", Before::stale, held_fifo("\xEF"), 1, "",
                err(tulk, "the count cannot be read: Input/output error")}, 2, EIO),
    // a token that is not an integer is known after 21 bytes, and nothing more is read
    {"fifo_held_open_with_a_bad_token_of_21_bytes", Before::stale, held_fifo("1\nx" + std::string(20, '5')), 1, "",
     at(tulk, 2, "value 1 of 1 is not an integer: \"x" + std::string(19, '5') + "...\"")},

    // with standard error closed and neither /dev/null nor a pipe to take its place, no message is written
    denying(closing({"no_input_file_fds_2_closed_without_dev_null_or_pipe", Before::stale, no_input, 1, "", ""}, {2}),
            "open_rdwr,pipe"),
    denying(closing(file_bytes({"output_past_a_file_size_limit_fds_2_closed_without_dev_null_or_pipe", Before::stale,
                                file("3\n6 28 496\n"), 1, "", ""}, 4), {2}), "open_rdwr,pipe"),
    // where fcntl is denied, no descriptor is opened for one that is there: five are enough
    denying(open_files({"valid_input_fcntl_denied_under_five_open_files", Before::stale, file("1\n6\n"), 0, "6\n", ""}, 5),
            "fcntl"),

    // nothing opens the input a second time: five descriptors are enough
    open_files({"bad_input_under_five_open_files", Before::stale, file("2\n\n6\n\n  \x1b" "7\n"), 1, "",
                at(tulk, 5, "value 2 of 2 is not an integer: \"\\x1B7\"")}, 5),
    // where TULK.OUT cannot be opened it is left as it was
    open_files({"four_open_files", Before::stale, file("1\n6\n"), 1, stale_answer,
                "TULK: TULK.OUT: cannot be created: Too many open files\n"}, 4),

    {"no_input_file", Before::stale, no_input, 1, "", err(tulk, "cannot be opened: No such file or directory")},
    {"input_is_a_folder", Before::stale, input_folder, 1, "", err(tulk, "cannot be opened: " + folder_reason)},
    {"empty_input", Before::stale, file(""), 1, "", at(tulk, 1, "the count is missing")},
    {"blank_input", Before::stale, file(" \r\n\t\n"), 1, "", at(tulk, 2, "the count is missing")},
    {"count_not_an_integer", Before::stale, file("five\n6\n"), 1, "", at(tulk, 1, "the count is not an integer: \"five\"")},
    {"count_past_32_bits", Before::stale, file("2147483648\n6\n"), 1, "", at(tulk, 1, "the count is outside the 32-bit range")},
    {"value_missing", Before::stale, file("5\n6 28 496\n"), 1, "", at(tulk, 2, "value 4 of 5 is missing")},
    {"value_not_an_integer", Before::stale, file("5\n6 28 496 x 1\n"), 1, "", at(tulk, 2, "value 4 of 5 is not an integer: \"x\"")},
    {"lone_minus_sign", Before::stale, file("2\n6 - 5\n"), 1, "", at(tulk, 2, "value 2 of 2 is not an integer: \"-\"")},
    {"value_above_32_bits", Before::stale, file("2\n6 2147483648\n"), 1, "", at(tulk, 2, "value 2 of 2 is outside the 32-bit range")},
    {"value_below_32_bits", Before::stale, file("2\n6 -2147483649\n"), 1, "", at(tulk, 2, "value 2 of 2 is outside the 32-bit range")},
    {"value_past_64_bits", Before::stale, file("1\n99999999999999999999999\n"), 1, "", at(tulk, 2, "value 1 of 1 is outside the 32-bit range")},
    {"huge_count_with_three_values", Before::stale, file("2000000000\n6 28 496\n"), 1, "", at(tulk, 2, "value 4 of 2000000000 is missing")},

    // The line of the number at fault: a line ends at LF, so CR LF counts
    // once and a lone CR not at all; a line end at the very end of the file
    // starts no new line. A token that is not an integer is shown up to the
    // next white space, at most 20 bytes of it, each outside ! to ~ as \xHH.
    {"line_counts_lf_and_crlf_once", Before::stale, file("3\r\n6\r28\r\n\r\nx\r\n"), 1, "",
     at(tulk, 4, "value 3 of 3 is not an integer: \"x\"")},
    {"missing_at_the_last_line", Before::stale, file("5\n1 2\n\n"), 1, "", at(tulk, 3, "value 3 of 5 is missing")},
    {"missing_with_no_line_end_at_the_end", Before::stale, file("5\n1 2"), 1, "", at(tulk, 2, "value 3 of 5 is missing")},
    // " and \ are shown as \x22 and \x5C, so that the text reads back to its bytes
    {"token_bytes_outside_the_printable", Before::stale, file("2\n6 \x01\"\\\x7f\xff~!\n"), 1, "",
     at(tulk, 2, "value 2 of 2 is not an integer: \"\\x01\\x22\\x5C\\x7F\\xFF~!\"")},
    {"token_of_20_bytes", Before::stale, file("1\n" + std::string(20, 'y')), 1, "",
     at(tulk, 2, "value 1 of 1 is not an integer: \"" + std::string(20, 'y') + "\"")},
    {"token_past_20_bytes", Before::stale, file("1\n" + std::string(21, 'y') + "\t6"), 1, "",
     at(tulk, 2, "value 1 of 1 is not an integer: \"" + std::string(20, 'y') + "...\"")},

    {"memory_runs_out", Before::stale, file(long_input()), 1, "", err(tulk, "too many values to hold in memory"), {}, 1, 48},

    {"output_is_a_folder", Before::folder, file("1\n6\n"), 1, "", "TULK: TULK.OUT: cannot be created: " + folder_reason + "\n"},
    {"output_disk_is_full", Before::full, file("2\n12 6\n"), 1, "", "TULK: TULK.OUT: cannot be written: No space left on device\n"},
    // lines written before a write fails are taken back
    file_bytes({"output_past_a_file_size_limit", Before::stale, file("3\n6 28 496\n"), 1, "",
                "TULK: TULK.OUT: cannot be written: File too large\n"}, 4),
    file_bytes({"output_past_a_file_size_limit_after_a_line", Before::stale, file("3\n6 28 496\n"), 1, "",
                "TULK: TULK.OUT: cannot be written: File too large\n"}, 2),

    // a valid run with every standard descriptor closed, where /dev/null cannot be opened
    without_dev_null(closing({"valid_input_fds_0_1_2_closed_without_dev_null", Before::stale, file("1\n6\n"), 0, "6\n", ""}, {0, 1, 2})),
};

const Row bad_input{"bad_input", Before::stale, file("3\n6 2a8 28\n"), 1, "",
                    at(tulk, 2, "value 2 of 3 is not an integer: \"2a8\"")};

INSTANTIATE_TEST_SUITE_P(TULK, Run,
                         testing::ValuesIn(with(tulk, {rows, glued_tokens(), with_standard_descriptors_closed(bad_input)})),
                         case_name);

}  // namespace
