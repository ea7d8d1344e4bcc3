#include "runner.h"

namespace {

const Program zorv{"ZORV", "ZORV.inp", "ZORV.out"};
const std::string answer = "3\n153";  // no newline after the last line

const std::vector<Row> rows = {
    {"fresh_folder", Before::nothing, no_input, 0, answer, ""},
    {"older_longer_output_is_replaced", Before::stale, no_input, 0, answer, ""},
    {"second_run_leaves_the_same_bytes", Before::stale, no_input, 0, answer, "", {}, 2},
    {"input_file_is_never_read", Before::nothing, file("5\n6 28 12 496 1\n"), 0, answer, ""},
    {"input_file_of_garbage", Before::nothing, file("not a number\n\x01\xff"), 0, answer, ""},
    {"input_folder_changes_nothing", Before::nothing, input_folder, 0, answer, ""},
    {"arguments_are_ignored", Before::nothing, no_input, 0, answer, "", {"7", "ZORV.inp", "--help"}},
    {"output_is_a_folder", Before::folder, no_input, 1, "", "ZORV: ZORV.out: cannot be created: " + folder_reason + "\n"},
    {"output_disk_is_full", Before::full, no_input, 1, "", "ZORV: ZORV.out: cannot be written: No space left on device\n"},
    // the first line, written before the write that fails, is taken back
    file_bytes({"output_past_a_file_size_limit", Before::stale, no_input, 1, "",
                "ZORV: ZORV.out: cannot be written: File too large\n"}, 2),
    file_bytes({"output_at_a_file_size_limit", Before::stale, no_input, 0, answer, ""}, 5),
    without_dev_null(closing({"fds_0_1_2_closed_without_dev_null", Before::stale, no_input, 0, answer, ""}, {0, 1, 2})),
    // where fcntl is denied, no descriptor is opened for one that is there: four are enough
    denying(open_files({"fcntl_denied_under_four_open_files", Before::stale, no_input, 0, answer, ""}, 4), "fcntl"),
};

// ZORV.out is opened before main runs, and must not take the place of a
// closed standard error there either
const Row write_fails = file_bytes(
    {"write_fails", Before::stale, no_input, 1, "", "ZORV: ZORV.out: cannot be written: File too large\n"}, 2);

INSTANTIATE_TEST_SUITE_P(ZORV, Run, testing::ValuesIn(with(zorv, {rows, with_standard_descriptors_closed(write_fails)})),
                         case_name);

}  // namespace
