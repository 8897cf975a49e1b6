#pragma once

#include "platform/services.h"

#include <functional>

namespace ks::test {

// A file chooser that asks a function, standing in the given services while it lives.
class FunctionFiles : public FileChooser
{
public:
    using Function = std::function<QString(QWidget *parent)>;
    FunctionFiles(Services &services, Function f)
        : m_services(services), m_previous(&services.files()), m_f(std::move(f))
    {
        m_services.setFiles(this);
    }
    ~FunctionFiles() override
    {
        if (&m_services.files() == this)
            m_services.setFiles(m_previous);
    }
    FunctionFiles(const FunctionFiles &) = delete;
    FunctionFiles &operator=(const FunctionFiles &) = delete;

    void set(Function f) { m_f = std::move(f); }
    QList<Request> requests;

    QString openFile(QWidget *parent, const Request &r) override
    {
        requests.append(r);
        return m_f ? m_f(parent) : QString();
    }
    QString saveFile(QWidget *parent, const Request &r) override
    {
        requests.append(r);
        return m_f ? m_f(parent) : QString();
    }

private:
    Services &m_services;
    FileChooser *m_previous;
    Function m_f;
};

} // namespace ks::test
