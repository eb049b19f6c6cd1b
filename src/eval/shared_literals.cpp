#include "eval/shared_literals.h"

#include <memory>
#include <vector>

#include "base/run_scoped.h"
#include "object/object.h"

namespace {

// The objects the sites keep; the end of the run frees them, with the
// sites that point at them.
RUN_SCOPED<std::vector<std::unique_ptr<OBJECT>>> kept_texts;

// The object of the literal, as its handler makes it.
[[gnu::noinline]] OBJECT* kept_text(BUILTIN_CALL_SITE& site, const TREE_NODE* node, int index) {
    std::unique_ptr<OBJECT> made(CALL_ARG::of_str(node->text).object);
    OBJECT* text = made.get();
    // It lives as long as the run, as a variable lives as long as the code
    // of its scope: no watch of the call's values needs to look after it
    // while later values run program code (object.h:
    // may_die_while_code_runs).
    text->scope_variable = 1;
    kept_texts.push_back(std::move(made));
    site.shared_texts[index] = text;
    return text;
}

}  // namespace

CALL_ARG shared_text_value(BUILTIN_CALL_SITE& site, const TREE_NODE* node, int index) {
    OBJECT* text = site.shared_texts[index];
    if (text == nullptr) text = kept_text(site, node, index);
    return CALL_ARG(text, PASS::LITERAL, false);
}
