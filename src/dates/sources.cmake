target_sources(kardello_core PRIVATE
  src/dates/coming_dates.cpp
)
