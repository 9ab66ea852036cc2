#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// The scripts' side of the advertisements shown in region sprites and of the
// metric reports. Both go to providers and sinks an extension registers; the
// engine registers none, so without one nothing shows and nobody hears.
namespace actions {

// "show_ad" (true): gives "region" an advertisement of the first free
// provider that takes it. "next_ad" (false): the region's advertisement
// moves on, or is replaced when its provider has no next one. The true list
// runs when an advertisement shows, else the false list; neither runs when
// the region does not resolve.
class ShowNextAd : public ConditionalAction {
public:
    ShowNextAd(const XmlElement* element, bool show);
    int run(Context* context, void** state) override;

    bool show;
    ObjectRef region;

protected:
    bool test(Context* context) override;
};

// "remove_ad": the region's advertisement goes; without "region" every
// advertisement does.
class RemoveAd : public Action {
public:
    explicit RemoveAd(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef region;
};

// "set_metric_enum": reports the enumerated "value" (empty when absent) of
// "name" to every sink.
class SetMetricEnum : public Action {
public:
    explicit SetMetricEnum(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
    NameExpression value;
};

// "record_metric_event": reports the event "name" to every sink.
class RecordMetricEvent : public Action {
public:
    explicit RecordMetricEvent(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
};

// "increment_metric_value": counts "name" up by one at every sink.
class IncrementMetricValue : public Action {
public:
    explicit IncrementMetricValue(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
};

} // namespace actions

// Registers the advertisement and metric actions.
void registerAdvertisementActions();

} // namespace kesto
