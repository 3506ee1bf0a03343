-- wrk: GET /v1/lookup for numbers drawn at random from a file of numbers,
-- one a line, named after "--":  wrk ... -s bench/serve_get.lua URL -- FILE
local numbers = {}

function init(args)
  for line in io.lines(args[1]) do
    numbers[#numbers + 1] = line
  end
  math.randomseed(os.time() + #numbers + math.floor(os.clock() * 1e6))
end

function request()
  return wrk.format("GET", "/v1/lookup?number=" .. numbers[math.random(#numbers)])
end
