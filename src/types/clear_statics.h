// The end-of-run clear functions of the built-in scalar types units: each empties the
// static message buffers of its unit. Called by release_globals.
#pragma once

void code_clear_statics();
void bool_clear_statics();
void char_clear_statics();
void dir_clear_statics();
void file_system_clear_statics();
void error_clear_statics();
void file_clear_statics();
void int_clear_statics();
void user_type_clear_statics();
void oper_clear_statics();
void real_clear_statics();
void str_clear_statics();
void any_clear_statics();
