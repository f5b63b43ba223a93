#pragma once
// One update at a time per installation, whoever runs it: the update mode holds a lock named
// after the program folder while it changes the folder. The lock is an abstract local socket
// name: it is no file, so it needs no writable folder, belongs to no user, and the system lets
// go of it the moment its holder closes it or ends, however it ends. The restarter releases it
// as soon as the folder is settled, before it starts the program or shows a message.

#include <QString>

namespace vantrel {

class UpdateLock {
public:
    enum class State {
        Held,        // this update holds it
        Busy,        // another update of the same program folder holds it
        Unavailable, // it cannot be made (the reason is in Error())
    };

    explicit UpdateLock(const QString& programFolder);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

    State Status() const { return state_; }
    QString Error() const { return error_; }
    void Release();

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    QString error_;
};

} // namespace vantrel
