#include "reading.h"

namespace {

const Program velmo{"velmo", "velmo.inp", "velmo.out"};

// velmo's verdict on a number of a reading case
std::string verdict(long long n) {
    for (long long i = 2; i * i <= n; i++)
        if (n % i == 0) return "NO";
    return "YES";
}

// The reading cases about the first number, velmo's one: its verdict, or
// what is wrong with it.
std::vector<Row> reading_rows() {
    std::vector<Row> rows;
    for (const Reading& c : first_number_cases()) {
        Row r = c.with({c.name, c.in, 0, "", ""});
        if (!c.numbers.empty()) {
            r.out = verdict(c.numbers[0]);
        } else {
            r.status = 1;
            r.err = c.line ? at(velmo, c.line, "the number " + c.fault) : err(velmo, "the number " + c.fault);
        }
        rows.push_back(r);
    }
    return rows;
}

const std::vector<Row> rows = {
    {"zero", file("0\n"), 0, "YES", ""},
    {"one", file("1\n"), 0, "YES", ""},
    {"two", file("2\n"), 0, "YES", ""},
    {"three", file("3\n"), 0, "YES", ""},
    {"minus_six", file("-6\n"), 0, "YES", ""},
    {"smallest_integer_alone", file("-2147483648\n"), 0, "YES", ""},
    {"four", file("4\n"), 0, "NO", ""},
    {"square_root_itself_is_tried", file("49\n"), 0, "NO", ""},
    {"prime_97", file("97\n"), 0, "YES", ""},
    before({"prime_97_in_a_fresh_folder", file("97\n"), 0, "YES", ""}, Before::nothing),
    {"seven_times_thirteen", file("91\n"), 0, "NO", ""},
    {"smallest_prime_above_46340_squared", file("2147395609\n"), 0, "YES", ""},
    // 46337 is the largest prime whose square is an Integer
    {"square_of_46337", file("2147117569\n"), 0, "NO", ""},
    {"largest_integer", file("2147483647\n"), 0, "YES", ""},
    {"second_value_is_never_read", file("9 7\n"), 0, "NO", ""},
    {"text_after_the_number_is_never_read", file("13 not read"), 0, "YES", ""},
    // 25, whose digits alone give YES, shows a digit lost to the interrupted read
    interrupted({"interrupted_first_read_of_25", file("25"), 0, "NO", ""}, 1),
    // the read that finds the end of the file, right after the number
    interrupted({"interrupted_read_at_the_end", file("97"), 0, "YES", ""}, 2),

    {"no_input_file", no_input, 1, "", err(velmo, "cannot be opened: No such file or directory")},
    {"input_is_a_folder", input_folder, 1, "", err(velmo, "cannot be opened: " + folder_reason)},

    before({"output_is_a_folder", file("97\n"), 1, "", "velmo: velmo.out: cannot be created: " + folder_reason + "\n"},
           Before::folder),
    before({"output_disk_is_full", file("97\n"), 1, "", "velmo: velmo.out: cannot be written: No space left on device\n"},
           Before::full),
    // a verdict written in part is taken back
    file_bytes({"output_past_a_file_size_limit", file("97\n"), 1, "", "velmo: velmo.out: cannot be written: File too large\n"},
               2),
    // the verdict reaches the file when it is closed (the input closes first)
    close_fails({"output_close_fails", file("97\n"), 1, "", "velmo: velmo.out: cannot be written: Input/output error\n"}, 2,
                EIO),

    // Descriptors: nothing opens the input a second time, and nothing is
    // opened for a standard descriptor that is open, or held for one that
    // is not: four are enough.
    open_files({"bad_input_under_four_open_files", file("\n\n  \x1B" "7\n"), 1, "",
                at(velmo, 3, "the number is not an integer: \"\\x1B7\"")}, 4),
    open_files(closing({"all_standard_descriptors_open_under_four_open_files", file("97\n"), 0, "YES", ""}, {}), 4),
    denying(open_files({"valid_input_fcntl_and_fstat_denied_under_four_open_files", file("97\n"), 0, "YES", ""}, 4),
            "fcntl,fstat"),
    // with standard error closed, no message lands in velmo.out, however the run fails
    closing({"no_input_file_fds_2_closed", no_input, 1, "", ""}, {2}),
    denying(closing({"no_input_file_fds_2_closed_without_dev_null_or_pipe", no_input, 1, "", ""}, {2}), "open_rdwr,pipe"),
    denying(closing(file_bytes({"output_past_a_file_size_limit_fds_2_closed_without_dev_null_or_pipe", file("97\n"), 1, "",
                                ""}, 2), {2}), "open_rdwr,pipe"),
};

// at one descriptor too few velmo.inp cannot be opened, and velmo.out
// cannot be emptied either
const std::vector<Row> limits =
    under_descriptor_limits({"one_number", file("97\n"), 0, "YES", ""},
                            {"", file("97\n"), 1, stale_answer, err(velmo, "cannot be opened: Too many open files")}, 4);

const Row bad_input{"bad_input", file("abc\n"), 1, "", at(velmo, 1, "the number is not an integer: \"abc\"")};

INSTANTIATE_TEST_SUITE_P(velmo, Run,
                         testing::ValuesIn(with(velmo, {rows, reading_rows(), with_standard_descriptors_closed(bad_input), limits})),
                         case_name);

}  // namespace
