target_sources(kardello_tests PRIVATE
)
