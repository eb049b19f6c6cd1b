// STR_DATA: the payload of every `str` value, its text together with the
// state of reading it as an input stream.
#pragma once

#include "base/small_pool.h"
#include "base/stream.h"
#include "base/string.h"

/*
 *   text             the value of the `str`
 *   reading          reading has started; while it is clear the next read
 *                    starts at the first character of the whole text
 *   read_position    index of the next character to read
 *   read_length      the length of the text when reading started
 *   iteration_count  running `for`/`For` iterations over the value; changes
 *                    are refused while it is above 0
 *
 * Every change of the text must call restart_reading, so that the next
 * read starts again at the beginning. Reading always goes through the
 * text itself and never past its current end, so a change that forgot to
 * restart cannot make a read leave the text.
 */
class STR_DATA final : public STREAM_DATA {
public:
    // Every str value and str temporary has one.
    SMALL_POOL_ALLOCATED

    STR_DATA();
    explicit STR_DATA(const char* initial);
    ~STR_DATA() = default;

    [[nodiscard]] const char* open_input() override;
    [[nodiscard]] bool read_char(char& c) override;
    bool is_terminal() override { return false; }
    STREAM_FORMAT& format() const override;
    const char* unread_input(int& count) override;
    void advance_reading(int count) override { read_position += count; }
    // Appends the text (with the strings' column padding when formatted)
    // and restarts reading.
    [[nodiscard]] const char* write(const char* text, bool formatted) override;
    [[nodiscard]] const char* write_counted(const char* text, int length, bool formatted) override;

    void restart_reading() { reading = false; }

    STRING text;
    bool reading = false;
    int read_position = 0;
    int read_length = 0;
    int iteration_count = 0;
};

static_assert(sizeof(STR_DATA) == 5 * sizeof(void*), "a str value takes five words");
