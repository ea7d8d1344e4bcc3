#include "runner.h"

#include <map>
#include <random>
#include <sstream>

namespace {

const Program quenvar{"quenvar", "quenvar.inp", "quenvar.out"};

// Many values from a small range, written with every spelling that formatted
// extraction accepts: all six white-space characters in runs, signs and
// leading zeros.
std::string mixed_input() {
    std::mt19937 rng(20261220);
    const std::string space = " \t\n\v\f\r";
    std::string s = "20000";
    for (int i = 0; i < 20000; i++) {
        for (int k = 1 + rng() % 3; k > 0; k--) s += space[rng() % space.size()];
        int r = rng() % 8;
        if (r == 0) s += '+';
        if (r == 1) s += "-";  // only before a zero, the one negative spelling of a valid value
        std::string zeros(r == 1 || r == 2 ? rng() % 4 : 0, '0');
        s += zeros + (r == 1 ? "0" : std::to_string(rng() % 3000));
    }
    return s;
}

// What the program must write for it: the numbers read back by formatted
// extraction and counted in a map.
std::string expected_for(const std::string& text) {
    std::istringstream in(text);
    int n, x;
    in >> n;
    std::map<int, int> count;
    for (int i = 0; i < n && in >> x; i++) count[x]++;
    std::ostringstream out;
    for (auto [v, c] : count)
        if (c > 1) out << v << ' ' << c << '\n';
    return out.str().empty() ? "0" : out.str();
}

// Every length of number from one digit to twelve, with and without leading
// zeros, each after each kind of white space, so that numbers end at every
// place of an eight-character window.
std::string digits_input() {
    const std::vector<std::string> numbers = {"7", "42", "305", "1000", "99999", "123456", "7654321", "12345678",
                                              "99999999", "100000000", "000000000007", "00000012345678"};
    const std::string space = " \t\n\v\f\r";
    std::string s = std::to_string(numbers.size() * space.size() * 2);
    for (char c : space)
        for (int twice = 0; twice < 2; twice++)
            for (const std::string& x : numbers) s += c + x;
    return s;
}

// many values from a small range: more than enough for the table to be offered huge pages
std::string many_input() {
    std::mt19937 rng(7);
    std::string s = "150000\n";
    for (int i = 0; i < 150000; i++) s += std::to_string(rng() % 200000 * 500) + (i % 10 == 9 ? "\n" : " ");
    return s;
}

const std::string mixed = mixed_input(), digits = digits_input(), many = many_input();

const std::vector<Row> rows = {
    {"first_example", Before::stale, file("7\n5 3 5 0 3 5 9\n"), 0, "3 2\n5 3\n", ""},
    {"first_example_in_a_fresh_folder", Before::nothing, file("7\n5 3 5 0 3 5 9\n"), 0, "3 2\n5 3\n", ""},
    {"no_repeat_gives_lone_zero", Before::stale, file("4\n8 1 0 6\n"), 0, "0", ""},
    {"all_zeros", Before::stale, file("3\n0 0 0\n"), 0, "0 3\n", ""},
    {"count_of_zero", Before::stale, file("0\n"), 0, "0", ""},
    {"negative_count", Before::stale, file("-4\n1 1\n"), 0, "0", ""},
    {"single_zero", Before::stale, file("1\n0\n"), 0, "0", ""},
    {"zero_comes_first", Before::stale, file("4\n7 0 7 0\n"), 0, "0 2\n7 2\n", ""},
    {"top_of_the_table_comes_last", Before::stale, file("5\n100000000 3 100000000 3 50\n"), 0,
     "3 2\n100000000 2\n", ""},
    {"one_value_many_times", Before::stale, file("5\n42 42 42 42 42"), 0, "42 5\n", ""},
    {"order_of_input_a", Before::stale, file("6\n9 2 9 2 1 2\n"), 0, "2 3\n9 2\n", ""},
    {"order_of_input_b", Before::stale, file("6\n1 2 2 9 2 9\n"), 0, "2 3\n9 2\n", ""},
    {"values_past_the_count_are_not_read", Before::stale, file("2\n4 4 4 -1 x\n"), 0, "4 2\n", ""},
    {"leading_zeros", Before::stale, file("2\n0000000000000000000000000005 +5\n"), 0, "5 2\n", ""},
    {"read_as_formatted_extraction_reads", Before::stale, file(mixed), 0, expected_for(mixed), ""},
    {"every_length_of_number", Before::stale, file(digits), 0, expected_for(digits), ""},
    {"many_values", Before::stale, file(many), 0, expected_for(many), ""},
    {"number_across_a_block_boundary", Before::stale, file(at_block_end("3", ' ', 1, "12345 12345 7")), 0, "12345 2\n", ""},
    {"sign_at_a_block_end", Before::stale, file(at_block_end("2", ' ', 1, "+99 99")), 0, "99 2\n", ""},
    {"number_ends_at_a_block_end", Before::stale, file(at_block_end("2", ' ', 1, "8") + " 8"), 0, "8 2\n", ""},
    {"byte_order_mark", Before::stale, file(bom + "7\r\n5 3 5 0 3 5 9\r\n"), 0, "3 2\n5 3\n", ""},
    {"fifo", Before::stale, fifo("7\n5 3 5 0 3 5 9\n"), 0, "3 2\n5 3\n", ""},
    {"fifo_held_open", Before::stale, held_fifo("3\n0 0 0\n"), 0, "0 3\n", ""},
    // a FIFO written in pieces: each piece is a block of its own
    {"fifo_byte_order_mark_in_pieces", Before::stale, fifo_in_pieces({"\xEF\xBB", "\xBF" "3 0 0 0\n"}), 0, "0 3\n", ""},
    // a read that a signal interrupts is tried again: the first one, or the one that finds the end of the file
    interrupted({"interrupted_first_read", Before::stale, file("7\n5 3 5 0 3 5 9\n"), 0, "3 2\n5 3\n", ""}, 1),
    interrupted({"interrupted_read_at_the_end", Before::stale, file("7\n5 3 5 0 3 5 9"), 0, "3 2\n5 3\n", ""}, 2),

    {"no_input_file", Before::stale, no_input, 1, "", err(quenvar, "cannot be opened: No such file or directory")},
    {"input_is_a_folder", Before::stale, input_folder, 1, "", err(quenvar, "cannot be opened: " + folder_reason)},
    {"empty_input", Before::stale, file(""), 1, "", at(quenvar, 1, "the count is missing")},
    {"blank_input", Before::stale, file("\r\n \t"), 1, "", at(quenvar, 2, "the count is missing")},
    {"count_not_an_integer", Before::stale, file("x\n1 1\n"), 1, "", at(quenvar, 1, "the count is not an integer: \"x\"")},
    {"glued_count", Before::stale, file("2.0\n1 1\n"), 1, "", at(quenvar, 1, "the count is not an integer: \"2.0\"")},
    {"byte_order_mark_inside", Before::stale, file("1\n" + bom + "1\n"), 1, "",
     at(quenvar, 2, "value 1 of 1 is not an integer: \"\\xEF\\xBB\\xBF1\"")},
    {"count_past_32_bits", Before::stale, file("4294967296\n1 1\n"), 1, "", at(quenvar, 1, "the count is outside the 32-bit range")},
    {"value_missing", Before::stale, file("5\n1 2 3\n"), 1, "", at(quenvar, 2, "value 4 of 5 is missing")},
    {"huge_count_with_three_values", Before::stale, file("2000000000\n1 1 1\n"), 1, "",
     at(quenvar, 2, "value 4 of 2000000000 is missing")},
    {"value_negative", Before::stale, file("7\n5 3 -5 0 3 5 9\n"), 1, "", at(quenvar, 2, "value 3 of 7 is -5, outside 0..100000000")},
    {"value_minus_one", Before::stale, file("2\n1 -1\n"), 1, "", at(quenvar, 2, "value 2 of 2 is -1, outside 0..100000000")},
    {"value_past_the_table", Before::stale, file("2\n100000001 1\n"), 1, "",
     at(quenvar, 2, "value 1 of 2 is 100000001, outside 0..100000000")},
    {"value_largest_integer", Before::stale, file("1\n2147483647\n"), 1, "",
     at(quenvar, 2, "value 1 of 1 is 2147483647, outside 0..100000000")},
    {"value_smallest_integer", Before::stale, file("1\n-2147483648\n"), 1, "",
     at(quenvar, 2, "value 1 of 1 is -2147483648, outside 0..100000000")},
    {"value_above_32_bits", Before::stale, file("2\n1 2147483648\n"), 1, "", at(quenvar, 2, "value 2 of 2 is outside the 32-bit range")},
    {"value_below_32_bits", Before::stale, file("2\n1 -2147483649\n"), 1, "", at(quenvar, 2, "value 2 of 2 is outside the 32-bit range")},
    {"value_of_many_digits", Before::stale, file("1\n123456789012345678901234567890\n"), 1, "",
     at(quenvar, 2, "value 1 of 1 is outside the 32-bit range")},
    {"value_not_an_integer", Before::stale, file("3\n1 one 1\n"), 1, "", at(quenvar, 2, "value 2 of 3 is not an integer: \"one\"")},
    {"lone_sign", Before::stale, file("2\n1 +\n"), 1, "", at(quenvar, 2, "value 2 of 2 is not an integer: \"+\"")},
    {"sign_then_space", Before::stale, file("2\n1 - 1\n"), 1, "", at(quenvar, 2, "value 2 of 2 is not an integer: \"-\"")},
    {"two_signs", Before::stale, file("2\n1 +-1\n"), 1, "", at(quenvar, 2, "value 2 of 2 is not an integer: \"+-1\"")},
    // a number ends at white space or at the end of the file: glued to
    // anything else, even the characters just below and above the digits
    // or a 0 byte, the token is not an integer
    {"glued_letter", Before::stale, file("2\n6x 6\n"), 1, "", at(quenvar, 2, "value 1 of 2 is not an integer: \"6x\"")},
    {"glued_slash", Before::stale, file("2\n1234567/ 1"), 1, "", at(quenvar, 2, "value 1 of 2 is not an integer: \"1234567/\"")},
    {"glued_colon", Before::stale, file("2\n1 1234567:"), 1, "", at(quenvar, 2, "value 2 of 2 is not an integer: \"1234567:\"")},
    {"glued_zero_byte", Before::stale, file(std::string("2\n12\0 1", 7)), 1, "", at(quenvar, 2, "value 1 of 2 is not an integer: \"12\\x00\"")},
    {"glued_decimal_point", Before::stale, file("3\n1 1.5 1\n"), 1, "", at(quenvar, 2, "value 2 of 3 is not an integer: \"1.5\"")},
    {"glued_last_value", Before::stale, file("2\n4 4e0"), 1, "", at(quenvar, 2, "value 2 of 2 is not an integer: \"4e0\"")},
    {"glued_across_a_block_end", Before::stale, file(at_block_end("2", '\n', 3, "12345678x 1")), 1, "",
     at(quenvar, 65533, "value 1 of 2 is not an integer: \"12345678x\"")},
    {"glued_sign_across_a_block_end", Before::stale, file(at_block_end("2", '\n', 1, "+x 1")), 1, "",
     at(quenvar, 65535, "value 1 of 2 is not an integer: \"+x\"")},
    {"long_token_across_a_block_end", Before::stale, file(at_block_end("1", '\n', 5, std::string(30, '7') + "x")), 1, "",
     at(quenvar, 65531, "value 1 of 1 is not an integer: \"" + std::string(20, '7') + "...\"")},
    // the token is shown alone, not glued to the number before it that ran across a block edge too
    {"token_after_a_number_across_a_block_edge", Before::stale, file(across_block_edges("2", {"12", "6x"})), 1, "",
     at(quenvar, 1, "value 2 of 2 is not an integer: \"6x\"")},
    {"missing_after_a_block_of_line_ends", Before::stale, file(at_block_end("3", '\n', 0, "1 1\n\n")), 1, "",
     at(quenvar, 65537, "value 3 of 3 is missing")},

    // the line of the number at fault: a line ends at LF, so CR LF counts once and a lone CR not at all
    {"line_counts_lf_and_crlf_once", Before::stale, file("3\r\n6\r28\r\n\r\n-1\r\n"), 1, "",
     at(quenvar, 4, "value 3 of 3 is -1, outside 0..100000000")},
    {"missing_at_the_last_line", Before::stale, file("5\r\n1 2\r\n\r\n"), 1, "", at(quenvar, 3, "value 3 of 5 is missing")},
    {"token_past_20_bytes", Before::stale, file("1\n" + std::string(30, 'q')), 1, "",
     at(quenvar, 2, "value 1 of 1 is not an integer: \"" + std::string(20, 'q') + "...\"")},
    {"token_with_a_quote_and_a_backslash", Before::stale, file("1\n\"\\\"1"), 1, "",
     at(quenvar, 2, "value 1 of 1 is not an integer: \"\\x22\\x5C\\x221\"")},
    // A read that fails is reported as such, even where the token read so far is not an integer
    read_fails({"read_fails_after_a_bad_token", Before::stale, file("1\n1x"), 1, "",
                err(quenvar, "value 1 of 1 cannot be read: Input/output error")}, 2, EIO),
    read_fails({"read_fails_after_part_of_a_byte_order_mark", Before::stale, held_fifo("\xEF"), 1, "",
                err(quenvar, "the count cannot be read: Input/output error")}, 2, EIO),
    // a token that is not an integer is known after 21 bytes, and nothing more is read
    {"fifo_held_open_with_a_bad_token_of_21_bytes", Before::stale, held_fifo("1\nx" + std::string(20, '5')), 1, "",
     at(quenvar, 2, "value 1 of 1 is not an integer: \"x" + std::string(19, '5') + "...\"")},
    // with standard error closed and neither /dev/null nor a pipe to take its place, no message is written
    denying(closing({"no_input_file_fds_2_closed_without_dev_null_or_pipe", Before::stale, no_input, 1, "", ""}, {2}),
            "open_rdwr,pipe"),
    denying(closing(file_bytes({"output_past_a_file_size_limit_fds_2_closed_without_dev_null_or_pipe", Before::stale,
                                file("6\n1 1 2 2 3 3\n"), 1, "", ""}, 5), {2}), "open_rdwr,pipe"),
    // where fcntl is denied, no descriptor is opened for one that is there: five are enough
    denying(open_files({"valid_input_fcntl_denied_under_five_open_files", Before::stale, file("2\n1 1\n"), 0, "1 2\n", ""}, 5),
            "fcntl"),

    // the table is 400 MB, and a count of 0 or less takes none
    {"memory_runs_out", Before::stale, file("7\n5 3 5 0 3 5 9\n"), 1, "", "quenvar: no memory for the count table (400 MB)\n",
     {}, 1, 64},
    {"count_of_zero_under_300_mib", Before::stale, file("0\n"), 0, "0", "", {}, 1, 300},
    {"negative_count_under_300_mib", Before::stale, file("-4\n1 1\n"), 0, "0", "", {}, 1, 300},

    {"output_is_a_folder", Before::folder, file("2\n1 1\n"), 1, "",
     "quenvar: quenvar.out: cannot be created: " + folder_reason + "\n"},
    {"output_disk_is_full", Before::full, file("2\n1 1\n"), 1, "",
     "quenvar: quenvar.out: cannot be written: No space left on device\n"},
    {"output_disk_is_full_for_lone_zero", Before::full, file("1\n5\n"), 1, "",
     "quenvar: quenvar.out: cannot be written: No space left on device\n"},
    // lines written before a write fails are taken back
    file_bytes({"output_past_a_file_size_limit", Before::stale, file("6\n1 1 2 2 3 3\n"), 1, "",
                "quenvar: quenvar.out: cannot be written: File too large\n"}, 5),

    // nothing opens the input a second time, and no message lands in quenvar.out
    open_files({"bad_input_under_five_open_files", Before::stale, file("2\n\n6\n\n  \x1b" "7\n"), 1, "",
                at(quenvar, 5, "value 2 of 2 is not an integer: \"\\x1B7\"")}, 5),
    {"fifo_with_bad_input", Before::stale, fifo("2\n\n6\n\n  \x1b" "7\n"), 1, "",
     at(quenvar, 5, "value 2 of 2 is not an integer: \"\\x1B7\"")},
    closing({"memory_runs_out_fds_2_closed", Before::stale, file("1\n5\n"), 1, "", "", {}, 1, 64}, {2}),
    without_dev_null(closing({"valid_input_fds_0_1_2_closed_without_dev_null", Before::stale, file("3\n0 0 0\n"), 0,
                              "0 3\n", ""}, {0, 1, 2})),
};

const Row bad_input{"bad_input", Before::stale, file("1\n-1\n"), 1, "",
                    at(quenvar, 2, "value 1 of 1 is -1, outside 0..100000000")};

INSTANTIATE_TEST_SUITE_P(quenvar, Run, testing::ValuesIn(with(quenvar, {rows, with_standard_descriptors_closed(bad_input)})),
                         case_name);

}  // namespace
