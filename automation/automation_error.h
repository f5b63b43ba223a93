#pragma once
// How the automation classes report an error to their caller: an exception that carries an error
// number, the source that raised it and a description, the three facts callers of the library
// have always been given. Members that have an empty value for "nothing found" never throw for that.

#include <QString>

#include <stdexcept>

namespace vantrel {

class AutomationError : public std::runtime_error {
public:
    // Error numbers the library raises.
    static constexpr int InvalidArgument = 5;   // an argument outside what the member accepts
    static constexpr int Overflow = 6;          // a value beyond the 32-bit range
    static constexpr int Internal = 51;         // an unexpected failure inside the library
    static constexpr int BadPattern = 5017;     // a text that is not a valid regular expression
    static constexpr int NoEventLoop = 5018;    // a wait that cannot run an event loop

    AutomationError(int number, QString source, QString description);

    int number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString source_;
    QString description_;
};

} // namespace vantrel
