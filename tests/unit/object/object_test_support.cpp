/*
 * Gives an object its first content, so that tests can tell a filled value from a new one. A
 * single switch on the lower-case letter serves both a typed object and an any holding that type,
 * and writes into the payload the object already has. Letters without a case, such as sys, are
 * left unchanged, so callers that expect content skip the fill for sys.
 */
#include "object_test_support.h"

#include "base/file_data.h"
#include "object/any2.h"
#include "object/dir_value.h"
#include "object/code_value.h"
#include "base/error.h"
#include "number/big_int.h"
#include "number/big_real.h"

void fill_value(OBJECT* object) {
    auto one = make_int("1");
    switch (lower_letter(object->type)) {
    case TYPE_LETTER::ARRAY:
        (void)object->data.array->resize(2);
        object->data.array->set(1, one.get(), ASSIGN::VALUE);
        break;
    // False is content too: a new bool holds -1, so 0 already makes it non-empty.
    case TYPE_LETTER::BOOL: object->set_bool_value(0); break;
    case TYPE_LETTER::CHAR: object->set_char_value('x'); break;
    case TYPE_LETTER::DIR: object->data.dir->path = "d"; break;
    case TYPE_LETTER::ERROR: object->data.error->message = "m"; break;
    case TYPE_LETTER::FILE: object->data.file->file_name = "f"; break;
    case TYPE_LETTER::GRAPH: object->data.graph->append_node(one.get(), ASSIGN::VALUE); break;
    // An int key is never refused: the results are ignored.
    case TYPE_LETTER::HASH: (void)object->data.hash->insert(one.get(), ASSIGN::VALUE, one.get(), ASSIGN::VALUE); break;
    case TYPE_LETTER::SET: (void)object->data.hash->insert_key(one.get(), ASSIGN::VALUE); break;
    case TYPE_LETTER::INT: object->int_payload()->assign(BIG_INT("5")); break;
    case TYPE_LETTER::LIST:
    case TYPE_LETTER::ARGS: list_append(object, one.get()); break;
    case TYPE_LETTER::OPER: object->set_oper('+', '='); break;
    case TYPE_LETTER::REAL: object->data.real_value->assign(BIG_REAL("1.5")); break;
    case TYPE_LETTER::STR: object->data.str->text = "t"; break;
    case TYPE_LETTER::PAIR: (void)object->data.pair->first.assign(one.get(), ASSIGN::VALUE); break;
    // The object's own address is used only as a non-null pointer; it leads to no tree.
    case TYPE_LETTER::CODE: object->data.code->code = reinterpret_cast<TREE_NODE*>(object); break;
    case TYPE_LETTER::ARRAY2:
        (void)object->data.array2->resize(1, 2);
        object->data.array2->set(0, 1, one.get(), ASSIGN::VALUE);
        break;
    default: break;
    }
}
