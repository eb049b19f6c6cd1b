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
    const char* message = nullptr;
    switch (lower_letter(object->type)) {
    case 'a':
        (void)object->data.array->resize(2);
        object->data.array->set(1, one.get(), ASSIGN::VALUE);
        break;
    case 'b': object->set_bool_value(0); break;
    case 'c': object->set_char_value('x'); break;
    case 'd': object->data.dir->path = "d"; break;
    case 'e': object->data.error->message = "m"; break;
    case 'f': object->data.file->file_name = "f"; break;
    case 'g': object->data.graph->append_node(one.get(), ASSIGN::VALUE); break;
    case 'h': object->data.hash->insert(one.get(), ASSIGN::VALUE, one.get(), ASSIGN::VALUE, &message); break;
    case 'm': object->data.hash->insert_key(one.get(), ASSIGN::VALUE, &message); break;
    case 'i': object->data.int_value->assign(BIG_INT("5")); break;
    case 'l':
    case 'y': list_append(object, one.get()); break;
    case 'o': object->set_oper('+', '='); break;
    case 'r': object->data.real_value->assign(BIG_REAL("1.5")); break;
    case 's': object->data.str->text = "t"; break;
    case 'u': (void)object->data.pair->first.assign(one.get(), ASSIGN::VALUE); break;
    case 'x': object->data.code->code = reinterpret_cast<TREE_NODE*>(object); break;
    case 'z':
        (void)object->data.array2->resize(1, 2);
        object->data.array2->set(0, 1, one.get(), ASSIGN::VALUE);
        break;
    default: break;
    }
}
