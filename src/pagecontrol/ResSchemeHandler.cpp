/*
 * Answers res requests: only GET is served, other methods are denied, and an address missing from
 * the built-in table fails as not found.
 */
#include "pagecontrol/ResSchemeHandler.h"

#include "pagecontrol/BuiltinPages.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

void ResSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const std::optional<BuiltinPages::Content> content = BuiltinPages::lookup(job->requestUrl());
    if (!content) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer is a child of the job, so it is deleted with it.
    auto* buffer = new QBuffer(job);
    buffer->setData(content->data);
    buffer->open(QIODevice::ReadOnly);
    job->reply(content->mimeType, buffer);
}
