// The rows that every program has, from its description (runner.h): its
// input missing or a folder, with its output a folder or not; its output a
// folder, on a full disk, past a file-size limit, failing at its close, or
// a FIFO whose reader goes; the descriptor limits; and the sandboxes that
// close standard descriptors or deny calls. Their messages are built from
// the program's names.
#include "runner.h"

#include <map>

std::vector<Row> file_rows(const Program& p) {
    const bool reads = p.reads != Program::nothing;
    // the three standard descriptors and the files it holds open at once
    const int descriptors = 3 + (p.both_open_at_once ? 2 : 1);
    const std::string limit = std::map<int, std::string>{{4, "four"}, {5, "five"}}.at(descriptors);
    const Row ok{"example", p.example, 0, p.answer, ""};
    auto failing = [&](const char* name, const std::string& said) { return Row{name, p.example, 1, "", said}; };
    // a limit that the answer's last byte passes: the lines before it are written, and taken back
    const long short_of_the_answer = (long)p.answer.size() - 1;

    std::vector<Row> rows = {
        before(failing("output_is_a_folder", err_out(p, "cannot be created: " + folder_reason)), Before::folder),
        before(failing("output_disk_is_full", err_out(p, "cannot be written: No space left on device")), Before::full),
        file_bytes(failing("output_past_a_file_size_limit", err_out(p, "cannot be written: File too large")),
                   short_of_the_answer),
        // the answer is written, and the output's close fails: it is taken
        // back too (a program that reads closes its input first)
        close_fails(failing("output_close_fails", err_out(p, "cannot be written: Input/output error")), reads ? 2 : 1,
                    EIO),
        // nothing to take back, and nothing waits for a reader to come
        before(failing("output_fifo_whose_reader_goes", err_out(p, "cannot be written: Broken pipe")),
               Before::fifo_whose_reader_goes),

        // Descriptors: nothing is opened for a standard descriptor that is
        // open, or held for one that is not, and no file twice.
        open_files(closing(Row{"all_standard_descriptors_open_under_" + limit + "_open_files", p.example, 0, p.answer, ""},
                           {}),
                   descriptors),
        denying(open_files(Row{"valid_input_fcntl_and_fstat_denied_under_" + limit + "_open_files", p.example, 0,
                               p.answer, ""},
                           descriptors),
                "fcntl,fstat"),
        // with standard error closed, no message lands in the output, however the run fails
        denying(closing(file_bytes(Row{"output_past_a_file_size_limit_fds_2_closed_without_dev_null_or_pipe", p.example,
                                       1, "", ""},
                                   short_of_the_answer),
                        {2}),
                "open_rdwr,pipe"),
    };
    if (reads) {
        const std::string first_number = p.reads == Program::one_number ? "the number " : "the count ";
        const std::vector<Row> input_rows = {
            {"no_input_file", no_input, 1, "", err(p, "cannot be opened: No such file or directory")},
            {"input_is_a_folder", input_folder, 1, "", err(p, "cannot be opened: " + folder_reason)},
            // Where both files fail, the input is named: missing, a folder
            // (which opens, and fails at its first read) or failing at its first read.
            before({"no_input_file_and_output_is_a_folder", no_input, 1, "",
                    err(p, "cannot be opened: No such file or directory")},
                   Before::folder),
            before({"input_and_output_are_folders", input_folder, 1, "", err(p, "cannot be opened: " + folder_reason)},
                   Before::folder),
            before(read_fails({"first_read_fails_and_output_is_a_folder", p.example, 1, "",
                               err(p, first_number + "cannot be read: Input/output error")},
                              1, EIO),
                   Before::folder),
            open_files(Row{"bad_input_under_" + limit + "_open_files", p.bad, 1, "", p.said}, descriptors),
            closing(Row{"no_input_file_fds_2_closed", no_input, 1, "", ""}, {2}),
            denying(closing(Row{"no_input_file_fds_2_closed_without_dev_null_or_pipe", no_input, 1, "", ""}, {2}),
                    "open_rdwr,pipe"),
        };
        rows.insert(rows.begin(), input_rows.begin(), input_rows.end());
    }

    // At one descriptor too few, the file opened last cannot be opened, and
    // the output is left as it was: the output, or for a program that reads
    // and closes its input before it creates its output, the input.
    const bool output_last = p.both_open_at_once || !reads;
    const Row too_few{"", p.example, 1, stale_answer,
                      output_last ? err_out(p, "cannot be created: Too many open files")
                                  : err(p, "cannot be opened: Too many open files")};
    for (const Row& r : under_descriptor_limits(ok, too_few, descriptors)) rows.push_back(r);

    // A failing run with standard error closed in each way a sandbox can
    // leave it: bad input, or for a program that reads nothing, a failed write.
    const Row fails = reads ? Row{"bad_input", p.bad, 1, "", p.said}
                            : file_bytes(failing("write_fails", err_out(p, "cannot be written: File too large")),
                                         short_of_the_answer);
    for (const Row& r : with_standard_descriptors_closed(fails)) rows.push_back(r);
    return rows;
}
