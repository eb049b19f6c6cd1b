// The end-of-run clear function of the spare frames of block variables,
// which the front end registers as its part of the run.
#pragma once

void block_variables_clear_statics();
