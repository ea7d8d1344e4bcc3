/*
 * Checks that a program that reads no input writes the same fixed answer whatever input, arguments
 * or older output it meets, in its own rows and those file_rows builds.
 */
#include "runner.h"

namespace {

// These are 5 bytes: a file-size limit of 5 passes below, while file_rows sets 4 to make the write
// fail.
const std::string answer = "3\n153";  // no newline after the last line
// Program::nothing leaves out file_rows' input rows, and false makes its descriptor limit 3 + 1 =
// 4.
const Program zorv{"ZORV", "ZORV.inp", "ZORV.out", Program::nothing, false, no_input, answer, no_input, ""};

const std::vector<Row> rows = {
    before({"fresh_folder", no_input, 0, answer, ""}, Before::nothing),
    {"older_longer_output_is_replaced", no_input, 0, answer, ""},
    runs({"second_run_leaves_the_same_bytes", no_input, 0, answer, ""}, 2),
    before({"input_file_is_never_read", file("5\n6 28 12 496 1\n"), 0, answer, ""}, Before::nothing),
    before({"input_file_of_garbage", file("not a number\n\x01\xff"), 0, answer, ""}, Before::nothing),
    before({"input_folder_changes_nothing", input_folder, 0, answer, ""}, Before::nothing),
    before(arguments({"arguments_are_ignored", no_input, 0, answer, ""}, {"7", "ZORV.inp", "--help"}), Before::nothing),
    // a limit of exactly the answer's bytes
    file_bytes({"output_at_a_file_size_limit", no_input, 0, answer, ""}, (long)answer.size()),
};

INSTANTIATE_TEST_SUITE_P(ZORV, Run, testing::ValuesIn(with(zorv, {rows, file_rows(zorv)})), case_name);

}  // namespace
