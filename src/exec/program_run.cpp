#include "exec/program_run.h"

#include <pthread.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstring>
#include <utility>

#include "base/error.h"
#include "base/file_data.h"
#include "base/linked_list.h"
#include "base/messages.h"
#include "base/run_state.h"
#include "base/storage_limit.h"
#include "base/small_pool.h"
#include "base/stream_format.h"
#include "base/terminal.h"
#include "eval/read_only_routines.h"
#include "exec/block.h"
#include "exec/execution_state.h"
#include "exec/pending_exception.h"
#include "front/analysis_passes.h"
#include "front/parser.h"
#include "front/tree_node.h"
#include "number/big_int.h"
#include "object/call_arg.h"
#include "object/object.h"
#include "object/type_id.h"

namespace {

// The run's thread stack: the recursion check allows a fraction of it, the
// rest is room for the deepest statement between two checks and for the
// nesting limits of deep values.
constexpr size_t run_stack_size = size_t(512) << 20;

// Writes a message of the run itself (a file that cannot be read, an empty
// program), unconverted and ending with its line end: some of these texts
// are error texts of the file operations, which have none of their own.
void write_message_line(const char* text) {
    terminal.write_unconverted(text);
    std::size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') terminal.write_unconverted("\n");
}

void report_error(const ERROR& error) {
    print_error(error_kind_text(error.kind), error.file.text(), error.line, error.message.text());
}

void release_tree(TREE_NODE*& root) {
    if (root == nullptr) return;
    root->clear();
    delete root;
    root = nullptr;
}

// The leftover break, continue or return count, first of them that is set.
void refuse_leftover_count(TREE_NODE* root) {
    const char* format = nullptr;
    switch (execution.jump.kind()) {
    case JUMP_KIND::RETURN: format = message_text("posretwerohnumgfun"); break;
    case JUMP_KIND::CONTINUE: format = message_text("posconwerohnumgsch"); break;
    case JUMP_KIND::BREAK: format = message_text("posbrewerohnumgsch"); break;
    case JUMP_KIND::NONE: return;
    }
    STRING message(0, format, execution.jump.count().text());
    raise_error(root, ROUTINE_KIND::NONE, nullptr, message.text(), ERROR_KIND::SYSTEM);
}

// Steps 1 to 8 of a run: file, lines, parse, analysis and run.
bool read_parse_and_run(PROGRAM_TREE* tree, const char* file_name) {
    FILE_DATA file(file_name);
    // Any file that can be read from start to end holds a program: a pipe
    // (`zelno <(...)`) or /dev/stdin as well as a regular file; a folder
    // cannot.
    if (!is_readable_kind(file_name)) {
        STRING message(
            0, message_text(path_exists(file_name) ? MESSAGE_KEY("datkannicgeower") : MESSAGE_KEY("coddatexinic")),
            file_name);
        write_message_line(message.text());
        return true;
    }
    if (const char* error = file.open("i")) {
        write_message_line(error);
        file.close();
        return true;
    }
    {
        // The lines are needed only by the scanner: kept through the run, a
        // long program's source would stay in memory twice.
        STRING_LIST lines;
        file.read_lines(lines);
        file.close();
        release_tree(tree->root);
        try {
            tree->root = parse_program(file_name, std::move(lines), true);
        } catch (const ERROR& parse_error) {
            report_error(parse_error);
            return true;
        }
    }
    // The source's lines went back to the pool in blocks of their own sizes,
    // which the tree's nodes do not take: their slabs go back whole.
    static_cast<void>(small_pool_trim());
    if (tree->root == nullptr) {
        STRING message(0, message_text("fehausdatprolee"), file_name);
        write_message_line(message.text());
        return true;
    }
    return analyse_and_run_program(tree->root, STRING(file_name));
}

struct RUN_REQUEST {
    PROGRAM_TREE* tree;
    const char* file_name;
    bool failed;
};

void run_guarded(RUN_REQUEST* request) {
    try {
        request->failed = read_parse_and_run(request->tree, request->file_name);
    } catch (const ERROR& error) {
        report_error(error);
        request->failed = true;
    } catch (...) {
        STRING message(0, message_text("fehausdatunefeh"), request->file_name);
        write_message_line(message.text());
        request->failed = true;
    }
}

void* run_thread(void* argument) {
    begin_run_stack(run_stack_size);
    run_guarded(static_cast<RUN_REQUEST*>(argument));
    return nullptr;
}

// The bytes of machine stack left below the caller on the calling thread:
// its stack as the thread's attributes give it (for the main thread, as the
// stack limit allows), else the stack limit itself; 0 when neither is known.
std::size_t calling_thread_stack_room() {
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* low = nullptr;
        std::size_t size = 0;
        int status = pthread_attr_getstack(&attributes, &low, &size);
        pthread_attr_destroy(&attributes);
        const char* bottom = static_cast<const char*>(low);
        if (status == 0 && size > 0 && here > bottom && here <= bottom + size) {
            return static_cast<std::size_t>(here - bottom);
        }
    }
    struct rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        return static_cast<std::size_t>(limit.rlim_cur);
    }
    return 0;
}

}  // namespace

bool run_program_file(PROGRAM_TREE* tree, const char* file_name) {
    RUN_REQUEST request{tree, file_name, true};
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = false;
    if (pthread_attr_init(&attributes) == 0) {
        started = pthread_attr_setstacksize(&attributes, run_stack_size) == 0 &&
                  pthread_create(&thread, &attributes, run_thread, &request) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (started) {
        pthread_join(thread, nullptr);
    } else {
        // No thread of that size could be made: run here, with the
        // recursion check sized from the stack that this thread has.
        begin_run_stack(calling_thread_stack_room());
        run_guarded(&request);
    }
    return request.failed;
}

bool analyse_and_run_program(TREE_NODE* root, const STRING& file_name) {
    try {
        run_analysis_passes(root, file_name);
    } catch (const ERROR& error) {
        report_error(error);
        return true;
    }
    // The analysis's lists of a long program's nodes are free again, but the
    // allocator would keep their pages through the run.
    release_spare_storage();
    return run_main_program(root);
}

bool run_main_program(TREE_NODE* root) {
    read_only_routines_start(root);
    CALL_ARG context;
    execute_program_statements(root, context);
    refuse_leftover_count(root);
    return report_uncaught_exception();
}

bool report_uncaught_exception() {
    if (execution.pending_throw == nullptr) return false;
    OBJECT* thrown = execution.pending_throw->thrown;
    if (thrown != nullptr && is_link_letter(thrown->type)) thrown = thrown->follow_one_link();
    STRING message;
    const char* kind_text;
    if (thrown != nullptr && lower_letter(thrown->type) == TYPE_LETTER::ERROR && thrown->data.error != nullptr &&
        thrown->data.error->kind != ERROR_KIND::USER) {
        message = thrown->data.error->message;
        kind_text = error_kind_text(thrown->data.error->kind);
    } else {
        const char* type_name = "?";
        if (execution.pending_throw->thrown != nullptr)
            type_name = type_id_of(execution.pending_throw->thrown, true).name(0);
        message = STRING(0, message_text("unbaustyp"), type_name);
        kind_text = error_kind_text(ERROR_KIND::SYSTEM);
    }
    print_error(kind_text, execution.pending_throw->file_name().text(), execution.pending_throw->line, message.text());
    clear_pending_throw();
    return true;
}

void release_program_tree(PROGRAM_TREE* tree) {
    if (tree != nullptr) release_tree(tree->root);
    delete tree;
}
