/*
 * Moves single values between the settings structs and the registry, each steered by one table
 * row. The type of the member pointer in the row picks string, integer, flag or real handling; a
 * row holding monostate is passed over by reading and writing, since the store handles it by its
 * own code. Reals are kept as text, and one conversion serves writing, defaults and storedForm, so
 * the three agree.
 */
#include "settings/StoredValues.h"

#include <charconv>
#include <cmath>

#include "settings/Registry.h"

namespace {

// to_chars gives the shortest text that reads back as the same double, with a point in any locale:
// 5.5 becomes "5.5" and 15.0 becomes "15". The buffer is larger than the longest such text, so the
// result's error code is not looked at.
std::string realText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double readReal(const Registry& reg, const std::string& name, double fallback) {
    if (reg.getDataType(name) != RegDataType::rdString)
        return fallback;
    const std::string text = reg.readString(name);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character it cannot use, so "5,5" would read
    // as 5 if the end were not compared. It also accepts "inf" and "nan", which the last test
    // turns into the fallback.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        return fallback;
    return value;
}

} // namespace

// Reads the value stored under name into its member of object. In a damaged list
// (damaged set) a required value that cannot be read takes its default.
template <class T>
void readStoredValue(const Registry& reg, const StoredValue<T>& v, const std::string& name,
                     T& object, bool damaged) {
    const bool lenient = damaged || v.read == ValueRead::lenient;
    if (auto text = std::get_if<std::string T::*>(&v.member)) {
        std::string& out = object.**text;
        // A missing value or one of another type is found by its type before the read, so it takes
        // the default without an exception.
        if (v.read == ValueRead::lenient) {
            out = reg.getDataType(name) == RegDataType::rdString ? reg.readString(name)
                                                                 : std::string(v.text);
        } else if (damaged) {
            // Only the registry's read error becomes the default; another exception still ends the
            // load.
            try {
                out = reg.readString(name);
            } catch (const ERegistryException&) {
                out = v.text;
            }
        } else {
            out = reg.readString(name);
        }
    } else if (auto number = std::get_if<int32_t T::*>(&v.member)) {
        int32_t& out = object.**number;
        out = lenient ? reg.readInteger(name, v.number) : reg.readInteger(name);
        // Applies to required rows too, and resets to the default instead of clamping: with a
        // limit of 7, 6 stays, while 7 and -1 become the default. A limit of 0 leaves the integer
        // unchecked.
        if (v.limit > 0 && (out < 0 || out >= v.limit))
            out = v.number;
    } else if (auto flag = std::get_if<bool T::*>(&v.member)) {
        object.** flag = lenient ? reg.readBool(name, v.number != 0) : reg.readBool(name);
    } else if (auto real = std::get_if<double T::*>(&v.member)) {
        // The row's read mode plays no part for reals: readReal takes the default for a missing or
        // malformed text even when the row is required.
        object.** real = readReal(reg, name, v.real);
    }
}

// The stored form of a value as a type letter ('s' string, 'i' integer) and the data.
template <class T>
std::pair<char, std::string> storedForm(const StoredValue<T>& v, const T& object) {
    // The case numbers are the positions of the types in StoredMember and must follow its order. A
    // true flag gives 'i' with "1", the real 5.5 gives 's' with "5.5".
    switch (v.member.index()) {
    case 1:
        return {'s', object.*std::get<1>(v.member)};
    case 2:
        return {'i', std::to_string(object.*std::get<2>(v.member))};
    case 3:
        return {'i', object.*std::get<3>(v.member) ? "1" : "0"};
    case 4:
        return {'s', realText(object.*std::get<4>(v.member))};
    default:
        return {'s', std::string()};
    }
}

// Writes the value's default (the first start).
template <class T> void writeStoredDefault(Registry& reg, const StoredValue<T>& v) {
    if (std::holds_alternative<std::string T::*>(v.member))
        reg.writeString(v.name, v.text);
    else if (std::holds_alternative<int32_t T::*>(v.member))
        reg.writeInteger(v.name, v.number);
    else if (std::holds_alternative<bool T::*>(v.member))
        reg.writeBool(v.name, v.number != 0);
    else if (std::holds_alternative<double T::*>(v.member))
        reg.writeString(v.name, realText(v.real));
}

// The name is passed apart from the row because list entries are stored under numbered names, such
// as "name0" for the row "name".
template <class T>
void writeStoredValue(Registry& reg, const StoredValue<T>& v, const std::string& name,
                      const T& object) {
    if (auto text = std::get_if<std::string T::*>(&v.member))
        reg.writeString(name, object.**text);
    else if (auto number = std::get_if<int32_t T::*>(&v.member))
        reg.writeInteger(name, object.**number);
    else if (auto flag = std::get_if<bool T::*>(&v.member))
        reg.writeBool(name, object.**flag);
    else if (auto real = std::get_if<double T::*>(&v.member))
        reg.writeString(name, realText(object.**real));
}

// Defined here for the four tables' owners only.
#define VELMORA_STORED_VALUE(T)                                                                    \
    template void readStoredValue(const Registry&, const StoredValue<T>&, const std::string&, T&,  \
                                  bool);                                                           \
    template std::pair<char, std::string> storedForm(const StoredValue<T>&, const T&);             \
    template void writeStoredDefault(Registry&, const StoredValue<T>&);                            \
    template void writeStoredValue(Registry&, const StoredValue<T>&, const std::string&, const T&);
// The template bodies are visible in this file only, so a struct that gets a table needs its line
// here, or its callers fail to link.
VELMORA_STORED_VALUE(WizardValues)
VELMORA_STORED_VALUE(TOptions)
VELMORA_STORED_VALUE(TAccount)
VELMORA_STORED_VALUE(TExecutable)
VELMORA_STORED_VALUE(Rules)
VELMORA_STORED_VALUE(UserRule)
VELMORA_STORED_VALUE(MailListLayout)
VELMORA_STORED_VALUE(MailListColumnLayout)
#undef VELMORA_STORED_VALUE
