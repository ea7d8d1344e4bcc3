#include "runner.h"

namespace {

const Program velmo{"velmo", "velmo.inp", "velmo.out"};

const std::vector<Row> rows = {
    {"zero", Before::stale, file("0\n"), 0, "YES", ""},
    {"one", Before::stale, file("1\n"), 0, "YES", ""},
    {"two", Before::stale, file("2\n"), 0, "YES", ""},
    {"three", Before::stale, file("3\n"), 0, "YES", ""},
    {"minus_six", Before::stale, file("-6\n"), 0, "YES", ""},
    {"smallest_integer", Before::stale, file("-2147483648\n"), 0, "YES", ""},
    {"four", Before::stale, file("4\n"), 0, "NO", ""},
    {"square_root_itself_is_tried", Before::stale, file("49\n"), 0, "NO", ""},
    {"prime_97", Before::stale, file("97\n"), 0, "YES", ""},
    {"prime_97_in_a_fresh_folder", Before::nothing, file("97\n"), 0, "YES", ""},
    {"seven_times_thirteen", Before::stale, file("91\n"), 0, "NO", ""},
    {"smallest_prime_above_46340_squared", Before::stale, file("2147395609\n"), 0, "YES", ""},
    // 46337 is the largest prime whose square is an Integer
    {"square_of_46337", Before::stale, file("2147117569\n"), 0, "NO", ""},
    {"largest_integer", Before::stale, file("2147483647\n"), 0, "YES", ""},
    {"second_value_is_never_read", Before::stale, file("9 7\n"), 0, "NO", ""},
    {"text_after_the_number_is_never_read", Before::stale, file("13 not read"), 0, "YES", ""},
    {"crlf_tabs_and_sign", Before::stale, file("\r\n\t\v\f +0091\r\n"), 0, "NO", ""},
    {"byte_order_mark", Before::stale, file(bom + "91\r\n"), 0, "NO", ""},
    {"byte_order_mark_then_white_space", Before::stale, file(bom + "\r\n 97"), 0, "YES", ""},
    {"fifo", Before::stale, fifo("97\n"), 0, "YES", ""},
    {"fifo_byte_order_mark_in_pieces", Before::stale, fifo_in_pieces({"\xEF", "\xBB\xBF" "97"}), 0, "YES", ""},
    // a read that a signal interrupts is tried again: the first one, or the one that finds the end of the file
    interrupted({"interrupted_first_read", Before::stale, file("97\n"), 0, "YES", ""}, 1),
    interrupted({"interrupted_read_at_the_end", Before::stale, file("97"), 0, "YES", ""}, 2),
    // the byte after the number is looked at, and nothing more
    {"fifo_held_open", Before::stale, held_fifo("91 "), 0, "NO", ""},
    {"fifo_held_open_with_bad_input", Before::stale, held_fifo("\n9x7 "), 1, "",
     at(velmo, 2, "the number is not an integer: \"9x7\"")},

    // the number ends at white space or at the end of the file
    {"glued_letter", Before::stale, file("97x\n"), 1, "", at(velmo, 1, "the number is not an integer: \"97x\"")},
    {"glued_exponent", Before::stale, file("1e9"), 1, "", at(velmo, 1, "the number is not an integer: \"1e9\"")},
    {"glued_hex", Before::stale, file("0x1F\n"), 1, "", at(velmo, 1, "the number is not an integer: \"0x1F\"")},
    {"glued_inside", Before::stale, file("9x7\n"), 1, "", at(velmo, 1, "the number is not an integer: \"9x7\"")},
    {"glued_minus", Before::stale, file("5-"), 1, "", at(velmo, 1, "the number is not an integer: \"5-\"")},
    {"glued_after_many_digits", Before::stale, file(std::string(25, '9') + "x"), 1, "",
     at(velmo, 1, "the number is not an integer: \"" + std::string(20, '9') + "...\"")},
    {"byte_order_mark_not_at_the_start", Before::stale, file(" " + bom + "7"), 1, "",
     at(velmo, 1, "the number is not an integer: \"\\xEF\\xBB\\xBF7\"")},
    {"part_of_a_byte_order_mark", Before::stale, file("\xEF\xBB 7"), 1, "",
     at(velmo, 1, "the number is not an integer: \"\\xEF\\xBB\"")},
    {"byte_order_mark_alone", Before::stale, file(bom), 1, "", at(velmo, 1, "the number is missing")},

    {"no_input_file", Before::stale, no_input, 1, "", err(velmo, "cannot be opened: No such file or directory")},
    {"input_is_a_folder", Before::stale, input_folder, 1, "", err(velmo, "cannot be opened: " + folder_reason)},
    {"empty_input", Before::stale, file(""), 1, "", at(velmo, 1, "the number is missing")},
    {"blank_input", Before::stale, file(" \r\n"), 1, "", at(velmo, 1, "the number is missing")},
    {"not_an_integer", Before::stale, file("seven\n"), 1, "", at(velmo, 1, "the number is not an integer: \"seven\"")},
    {"lone_sign", Before::stale, file("-\n"), 1, "", at(velmo, 1, "the number is not an integer: \"-\"")},
    {"above_32_bits", Before::stale, file("2147483648\n"), 1, "", at(velmo, 1, "the number is outside the 32-bit range")},
    {"below_32_bits", Before::stale, file("-2147483649"), 1, "", at(velmo, 1, "the number is outside the 32-bit range")},

    // the line of the number: a line ends at LF, so CR LF counts once and a lone CR not at all
    {"line_counts_lf_and_crlf_once", Before::stale, file("\r\n\n\r seven\n"), 1, "",
     at(velmo, 3, "the number is not an integer: \"seven\"")},
    {"missing_at_the_last_line", Before::stale, file("\n\n \n"), 1, "", at(velmo, 3, "the number is missing")},
    {"token_past_20_bytes", Before::stale, file(std::string(25, 'z') + " 7"), 1, "",
     at(velmo, 1, "the number is not an integer: \"" + std::string(20, 'z') + "...\"")},
    {"token_with_a_quote_and_a_backslash", Before::stale, file("\"\\x41\""), 1, "",
     at(velmo, 1, "the number is not an integer: \"\\x22\\x5Cx41\\x22\"")},
    // A read that fails is reported as such, even where the token read so far is not an integer
    read_fails({"read_fails_after_a_bad_token", Before::stale, file("1x"), 1, "",
                err(velmo, "the number cannot be read: Input/output error")}, 2, EIO),
    read_fails({"read_fails_after_part_of_a_byte_order_mark", Before::stale, held_fifo("\xEF"), 1, "",
                err(velmo, "the number cannot be read: Input/output error")}, 2, EIO),
    // a token that is not an integer is known after 21 bytes, and nothing more is read, however
    // many digits follow
    {"fifo_held_open_with_a_bad_token_of_21_bytes", Before::stale, held_fifo("x" + std::string(20, '5')), 1, "",
     at(velmo, 1, "the number is not an integer: \"x" + std::string(19, '5') + "...\"")},
    // with standard error closed and neither /dev/null nor a pipe to take its place, no message is written
    denying(closing({"no_input_file_fds_2_closed_without_dev_null_or_pipe", Before::stale, no_input, 1, "", ""}, {2}),
            "open_rdwr,pipe"),
    denying(closing(file_bytes({"output_past_a_file_size_limit_fds_2_closed_without_dev_null_or_pipe", Before::stale,
                                file("97\n"), 1, "", ""}, 2), {2}), "open_rdwr,pipe"),
    // where fcntl is denied, no descriptor is opened for one that is there: four are enough
    denying(open_files({"valid_input_fcntl_denied_under_four_open_files", Before::stale, file("97\n"), 0, "YES", ""}, 4),
            "fcntl"),

    {"output_is_a_folder", Before::folder, file("97\n"), 1, "", "velmo: velmo.out: cannot be created: " + folder_reason + "\n"},
    {"output_disk_is_full", Before::full, file("97\n"), 1, "", "velmo: velmo.out: cannot be written: No space left on device\n"},
    // a verdict written in part is taken back
    file_bytes({"output_past_a_file_size_limit", Before::stale, file("97\n"), 1, "",
                "velmo: velmo.out: cannot be written: File too large\n"}, 2),

    // nothing opens the input a second time, and no message lands in velmo.out
    open_files({"bad_input_under_four_open_files", Before::stale, file("\n\n  \x1b" "7\n"), 1, "",
                at(velmo, 3, "the number is not an integer: \"\\x1B7\"")}, 4),
    // with no descriptor to spare, velmo.out cannot be emptied either
    open_files({"three_open_files", Before::stale, file("97\n"), 1, stale_answer,
                err(velmo, "cannot be opened: Too many open files")}, 3),
    {"fifo_with_bad_input", Before::stale, fifo("\n\n  \x1b" "7\n"), 1, "", at(velmo, 3, "the number is not an integer: \"\\x1B7\"")},
    without_dev_null(closing({"valid_input_fds_0_1_2_closed_without_dev_null", Before::stale, file("97\n"), 0, "YES", ""},
                             {0, 1, 2})),
};

const Row bad_input{"bad_input", Before::stale, file("abc\n"), 1, "",
                    at(velmo, 1, "the number is not an integer: \"abc\"")};

INSTANTIATE_TEST_SUITE_P(velmo, Run, testing::ValuesIn(with(velmo, {rows, with_standard_descriptors_closed(bad_input)})),
                         case_name);

}  // namespace
