/*
 * Points the hooks in `persistence` at the writer, scanner and reader, replacing whatever they
 * held before.
 */
#include "persist/persist_registration.h"

#include "object/persistence.h"
#include "persist/pin_reader.h"
#include "persist/pin_scanner.h"
#include "persist/pout_writer.h"

void register_persistence() {
    persistence.write_value = pout_to_text;
    persistence.scan_value = pin_scan_value;
    persistence.read_value = pin_read_value;
}
