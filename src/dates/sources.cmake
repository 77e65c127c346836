target_sources(kardello_core PRIVATE
  src/dates/calendar.cpp
  src/dates/coming_dates.cpp
  src/dates/date_fields.cpp
)
