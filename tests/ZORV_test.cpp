#include "runner.h"

namespace {

const Program zorv{"ZORV", "ZORV.inp", "ZORV.out"};
const std::string answer = "3\n153";  // no newline after the last line

const std::vector<Row> rows = {
    before({"fresh_folder", no_input, 0, answer, ""}, Before::nothing),
    {"older_longer_output_is_replaced", no_input, 0, answer, ""},
    runs({"second_run_leaves_the_same_bytes", no_input, 0, answer, ""}, 2),
    before({"input_file_is_never_read", file("5\n6 28 12 496 1\n"), 0, answer, ""}, Before::nothing),
    before({"input_file_of_garbage", file("not a number\n\x01\xff"), 0, answer, ""}, Before::nothing),
    before({"input_folder_changes_nothing", input_folder, 0, answer, ""}, Before::nothing),
    before(arguments({"arguments_are_ignored", no_input, 0, answer, ""}, {"7", "ZORV.inp", "--help"}), Before::nothing),
    before({"output_is_a_folder", no_input, 1, "", "ZORV: ZORV.out: cannot be created: " + folder_reason + "\n"},
           Before::folder),
    before({"output_disk_is_full", no_input, 1, "", "ZORV: ZORV.out: cannot be written: No space left on device\n"},
           Before::full),
    // the first line, written before the write that fails, is taken back
    file_bytes({"output_past_a_file_size_limit", no_input, 1, "", "ZORV: ZORV.out: cannot be written: File too large\n"}, 2),
    file_bytes({"output_at_a_file_size_limit", no_input, 0, answer, ""}, 5),
    // the answer is written, and the output's close fails: it is taken back
    close_fails({"output_close_fails", no_input, 1, "", "ZORV: ZORV.out: cannot be written: Input/output error\n"}, 1, EIO),

    // Descriptors: nothing is opened for a standard descriptor that is
    // open, or held for one that is not: four are enough.
    open_files(closing({"all_standard_descriptors_open_under_four_open_files", no_input, 0, answer, ""}, {}), 4),
    denying(open_files({"fcntl_and_fstat_denied_under_four_open_files", no_input, 0, answer, ""}, 4), "fcntl,fstat"),
};

// at one descriptor too few ZORV.out cannot be opened, and is left as it was
const std::vector<Row> limits =
    under_descriptor_limits({"answer", no_input, 0, answer, ""},
                            {"", no_input, 1, stale_answer, "ZORV: ZORV.out: cannot be created: Too many open files\n"}, 4);

// ZORV.out is opened before main runs, and must not take the place of a
// closed standard error there either
const Row write_fails =
    file_bytes({"write_fails", no_input, 1, "", "ZORV: ZORV.out: cannot be written: File too large\n"}, 2);

INSTANTIATE_TEST_SUITE_P(ZORV, Run, testing::ValuesIn(with(zorv, {rows, with_standard_descriptors_closed(write_fails), limits})),
                         case_name);

}  // namespace
