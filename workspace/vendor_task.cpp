#include "workspace/vendor_task.h"

#include <QMetaObject>

VendorTask::VendorTask(std::vector<AppResult> targets, SourceOverrides overrides, const VendorHosts& hosts,
                       Fetch fetch, Sinks sinks, QObject* parent)
    : QObject(parent), m_sinks(std::move(sinks)), m_fetch(std::move(fetch)),
      m_run(std::move(targets), std::move(overrides),
            {[] { return std::chrono::system_clock::now(); },
             [this](const std::string& text) { m_sinks.progress(text); },
             [this](const std::string& id, const VendorFinding& finding) { m_sinks.record(id, finding); }},
            m_stop.get_token(), hosts)
{
}

VendorTask::~VendorTask()
{
    m_stop.request_stop();
    if (m_download.joinable()) {
        m_download.join();
    }
}

void VendorTask::start()
{
    step();
}

void VendorTask::cancel()
{
    m_stop.request_stop();
}

void VendorTask::step()
{
    switch (m_run.advance()) {
    case VendorRunStep::yield:
        // Back to the event loop between steps, so the window redraws and stays responsive.
        QMetaObject::invokeMethod(this, &VendorTask::step, Qt::QueuedConnection);
        afterStep();
        break;
    case VendorRunStep::fetch:
        download(m_run.pendingURL());
        afterStep();
        break;
    case VendorRunStep::finished: afterStep(); break;
    }
}

void VendorTask::download(const std::string& url)
{
    m_download = std::thread([this, url, stop = m_stop.get_token()] {
        FetchResult result = m_fetch(url, stop);
        // The destructor joins this thread, so `this` outlives the posted call's creation; Qt drops the call
        // if the task is gone by the time the event loop gets to it.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { delivered(std::move(result)); }, Qt::QueuedConnection);
    });
}

void VendorTask::delivered(FetchResult result)
{
    m_download.join();
    m_run.deliver(std::move(result));
    if (m_run.finished()) {
        afterStep();
        return;
    }
    QMetaObject::invokeMethod(this, &VendorTask::step, Qt::QueuedConnection);
    afterStep();
}

void VendorTask::afterStep()
{
    m_sinks.stepped();
    if (m_run.finished()) {
        m_sinks.finished();
    }
}
